#include "Application.h"

#include "Accessibility.h"
#include "TextOf.h"

#include "Dialogs.h"

#include <QEvent>

#include <functional>

namespace {

QString& titleStorage() {
    static QString title = qText(texts::Text::ProgramName);
    return title;
}

// Carries a piece of work to be run as an event; see RunGuarded.
class GuardedCallEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const int registered = QEvent::registerEventType();
        return static_cast<QEvent::Type>(registered);
    }
    explicit GuardedCallEvent(const std::function<void()>& handler)
        : QEvent(type()), handler(handler) {}
    const std::function<void()>& handler;
};

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Accessibility::InstallInterfaces();
    // No display name: Qt would append it to the title of every window whose title does not
    // end with it, and the diagram window is "Tyngdlek – diagram", nothing more.
    setApplicationName(Title());
    setApplicationVersion(QStringLiteral(TYNGDLEK_VERSION));
}

QString TApplication::Title() {
    return titleStorage();
}

void TApplication::setTitle(const QString& title) {
    titleStorage() = title;
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::setApplicationName(title);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        if (event->type() == GuardedCallEvent::type()) {
            static_cast<GuardedCallEvent*>(event)->handler();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(qText(texts::Text::UnknownError));
    }
    return false;
}

QString ErrorReportText(const QString& message) {
    if (message.endsWith(QLatin1Char('.'))) {
        return message;
    }
    return message + QLatin1Char('.');
}

void TApplication::ShowException(const std::exception& error) {
    ShowException(QString::fromUtf8(error.what()));
}

void TApplication::ShowException(const QString& message) {
    Dialogs().MessageBox(ErrorReportText(message), Title(), TMsgButtons::Ok, TMsgIcon::Error);
}

void RunGuarded(QObject* context, const std::function<void()>& handler) {
    GuardedCallEvent event(handler);
    QCoreApplication::sendEvent(context, &event);
}
