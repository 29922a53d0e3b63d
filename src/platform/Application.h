// The application object: one place where an error that escapes an event handler is caught
// and shown as the program's error report, after which the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // The application title: the caption of the error report.
    static QString Title();
    static void setTitle(const QString& title);

    // Delivers the event; an error thrown by its handling is reported and swallowed.
    bool notify(QObject* receiver, QEvent* event) override;

    // The error report: the message with a full stop added, captioned with the title, an
    // error icon and an OK button.
    static void ShowException(const std::exception& error);
    static void ShowException(const QString& message);
};

// The report's text for an error message: a full stop is added unless one is there.
QString ErrorReportText(const QString& message);

// Runs `handler` through the application's event delivery, so that an error it throws reaches
// the same report as one thrown by an event handler. For work that runs outside the event loop,
// such as the window's creation step.
void RunGuarded(QObject* context, const std::function<void()>& handler);
