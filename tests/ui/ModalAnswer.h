#pragma once

// Answers the next modal window from inside the event loop that the window runs, so that
// no test is ever left waiting on a box.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

class ModalAnswer {
public:
    using Action = std::function<void(QWidget* modal)>;

    // Presses one button of a message box; any other modal dialog is rejected.
    static Action Press(QMessageBox::StandardButton button) {
        return [button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr && box->button(button) != nullptr)
                box->button(button)->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
    }

    // Closes the window as its title bar's close box would.
    static Action Close() {
        return [](QWidget* modal) { modal->close(); };
    }

    // Looks for the modal window every few milliseconds of event processing; once it is
    // there, runs `whileOpen` (with the window still open) and then `answer`.
    explicit ModalAnswer(Action answer, Action whileOpen = {})
        : answer_(std::move(answer)), whileOpen_(std::move(whileOpen)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(10);
    }

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Came() const { return seen_ != nullptr; }
    // The window that came, for comparing only: it may be gone by now.
    const QWidget* Seen() const { return seen_; }
    QString Text() const { return text_; }
    QMessageBox::Icon Icon() const { return icon_; }
    QMessageBox::StandardButtons Buttons() const { return buttons_; }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        timer_.stop();
        seen_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text_ = box->text();
            icon_ = box->icon();
            buttons_ = box->standardButtons();
        }
        if (whileOpen_) whileOpen_(modal);
        answer_(modal);
    }

    Action answer_;
    Action whileOpen_;
    QTimer timer_{};
    const QWidget* seen_{};
    QString text_{};
    QMessageBox::Icon icon_{QMessageBox::NoIcon};
    QMessageBox::StandardButtons buttons_{};
};
