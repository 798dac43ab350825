#include "HighDpi.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace {

// Qt rounds only the factor it derives from the screen's dots per inch; a factor given
// by hand is rounded here the same way.
void RoundGivenScaleFactor() {
    static constexpr char Variable[] = "QT_SCALE_FACTOR";
    bool isNumber = false;
    const double given = qEnvironmentVariable(Variable).toDouble(&isNumber);
    if (!isNumber || given <= 0) return;
    qputenv(Variable, QByteArray::number(qMax(1, qRound(given))));
}

}  // namespace

void ConfigureHighDpi() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    RoundGivenScaleFactor();
}
