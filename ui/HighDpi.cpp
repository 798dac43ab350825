#include "HighDpi.h"

#include "WholeFactor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr char ScaleFactorVariable[] = "QT_SCALE_FACTOR";
constexpr char ScreenFactorsVariable[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char FontDpiVariable[] = "QT_FONT_DPI";
constexpr char DpiScalingVariable[] = "QT_ENABLE_HIGHDPI_SCALING";

// Far beyond any screen, and small enough to round safely to an int.
constexpr double LargestRounded = 1 << 20;

// The DPI at which the platform asks for no scaling.
constexpr double BaseDpi = 96;

// An empty variable counts as not set, as in Qt.
std::optional<QString> Variable(const char* name) {
    if (qEnvironmentVariableIsEmpty(name)) return std::nullopt;
    return qEnvironmentVariable(name);
}

// A factor given by hand: a finite number of at least 1, else nothing.
std::optional<double> Factor(const QString& given) {
    bool isNumber = false;
    const double value = given.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || value < 1) return std::nullopt;
    return std::min(value, LargestRounded);
}

int Rounded(double value) {
    return std::max(1, static_cast<int>(std::lround(std::min(value, LargestRounded))));
}

QString Number(double value) { return QString::number(value, 'g', 6); }

// The entry of QT_SCREEN_SCALE_FACTORS for the `index`th screen, called `name`: one
// "NAME=FACTOR" for that name, or a bare factor in the `index`th place; the last that
// applies wins, as in Qt.
std::optional<QString> ScreenEntry(const QString& list, int index, const QString& name) {
    std::optional<QString> found;
    const QStringList entries = list.split(QLatin1Char(';'));
    for (int i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0 && i == index) found = entry;
        if (equals >= 0 && entry.left(equals).trimmed() == name) found = entry.mid(equals + 1);
    }
    return found;
}

// What the sources ask for and what names them, built up factor by factor.
struct Asked {
    double scale{1};
    QStringList sources;
    QString unusable;  // the first value that is no factor, as "VARIABLE=VALUE"

    void Take(const QString& source, const std::optional<QString>& given) {
        if (!given) return;
        const std::optional<double> factor = Factor(*given);
        if (!factor) {
            if (unusable.isEmpty()) unusable = source;
            return;
        }
        if (*factor == 1) return;
        scale *= *factor;
        sources.append(source);
    }
    void TakeNumber(const QString& source, double factor) {
        if (factor == 1) return;
        scale *= factor;
        sources.append(source);
    }
};

QString Line(const QString& text) { return QStringLiteral("falquin: ") + text; }

// Rounds each factor of a list, bare or named, to a whole one of at least 1.
QString RoundedList(const QString& list) {
    QStringList entries = list.split(QLatin1Char(';'));
    for (QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        const QString value = equals < 0 ? entry : entry.mid(equals + 1);
        const std::optional<double> factor = Factor(value);
        const QString whole = QString::number(factor ? Rounded(*factor) : 1);
        entry = equals < 0 ? whole : entry.left(equals + 1) + whole;
    }
    return entries.join(QLatin1Char(';'));
}

void RoundByHand() {
    if (const std::optional<QString> given = Variable(ScaleFactorVariable)) {
        const std::optional<double> factor = Factor(*given);
        qputenv(ScaleFactorVariable, QByteArray::number(factor ? Rounded(*factor) : 1));
    }
    if (const std::optional<QString> list = Variable(ScreenFactorsVariable))
        qputenv(ScreenFactorsVariable, RoundedList(*list).toUtf8());
}

}  // namespace

ScaleRequest ScaleRequest::FromEnvironment() {
    ScaleRequest request;
    request.scaleFactor = Variable(ScaleFactorVariable);
    request.screenFactors = Variable(ScreenFactorsVariable);
    request.fontDpi = Variable(FontDpiVariable);
    request.dpiScaling = qEnvironmentVariable(DpiScalingVariable).trimmed() != QLatin1String("0");
    return request;
}

ScaleRequest ScaleRequest::TakeFromEnvironment() {
    const ScaleRequest request = FromEnvironment();
    qunsetenv(ScaleFactorVariable);
    qunsetenv(ScreenFactorsVariable);
    qputenv(DpiScalingVariable, "0");
    return request;
}

int FittingFactor(QSize unscaled, const ScreenFacts& facts) {
    const QSize scaled = unscaled.grownBy(facts.drawnFrame);
    const QSize room = facts.available.shrunkBy(facts.frame);
    return FittingFactor(scaled.width(), scaled.height(), room.width(), room.height());
}

ScaleChoice ChooseScale(const ScaleRequest& request, const ScreenFacts& facts, int index, bool named) {
    Asked asked;
    if (request.scaleFactor)
        asked.Take(QStringLiteral("QT_SCALE_FACTOR=") + *request.scaleFactor, request.scaleFactor);
    const std::optional<QString> entry =
        request.screenFactors ? ScreenEntry(*request.screenFactors, index, facts.name) : std::nullopt;
    if (entry) {
        asked.Take(QStringLiteral("QT_SCREEN_SCALE_FACTORS=") + *request.screenFactors, entry);
    } else if (request.dpiScaling) {
        // QT_FONT_DPI stands in for the platform's DPI; a value that is no DPI is left
        // to the platform's, as Qt does.
        bool isNumber = false;
        const double fontDpi = request.fontDpi ? request.fontDpi->toDouble(&isNumber) : 0;
        if (isNumber && fontDpi > 0 && std::isfinite(fontDpi))
            asked.TakeNumber(QStringLiteral("QT_FONT_DPI=") + *request.fontDpi, fontDpi / BaseDpi);
        else
            asked.TakeNumber(facts.dpiName + QLatin1Char('=') + Number(facts.logicalDpi),
                             facts.logicalDpi / BaseDpi);
    }
    asked.TakeNumber(QStringLiteral("the Wayland output's scale ") + QString::number(facts.outputScale),
                     facts.outputScale);

    const int rounded = Rounded(asked.scale);
    const int fitting = FittingFactor(UnscaledWindowSize, facts);
    const int ratio = std::min(rounded, fitting);
    const QString sources = asked.sources.join(QStringLiteral(" with "));
    const QString screen = named ? QStringLiteral(" ") + facts.name : QString();
    if (!asked.unusable.isEmpty())
        return {ratio, Line(QStringLiteral("%1 is not a number of at least 1; using %2").arg(asked.unusable).arg(ratio))};
    if (ratio < rounded)
        return {ratio, Line(QStringLiteral("%1 would make the window larger than the screen%2; using %3")
                                .arg(sources, screen).arg(ratio))};
    if (rounded != asked.scale)
        return {ratio, Line(QStringLiteral("%1 asks for a scale of %2, not a whole number; using %3")
                                .arg(sources, Number(asked.scale)).arg(ratio))};
    return {ratio, {}};
}

void ConfigureHighDpi() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    RoundByHand();
}
