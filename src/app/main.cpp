#include "Application.h"

#include "CommandLine.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "MainWindow.h"
#include "ShareWindow.h"
#include "TextOf.h"
#include "Translations.h"
#include "X87Precision.h"

#include <QFileInfo>
#include <QIcon>

#include <cstdio>

namespace {

int answer(const CommandLineAnswer& a) {
    std::fputs(a.out.toLocal8Bit().constData(), stdout);
    std::fputs(a.err.toLocal8Bit().constData(), stderr);
    return a.exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // The simulation is exact only with the x87 unit's 64-bit significand.
    SetX87Precision(X87Precision::Extended);
    // --help and --version are answered before the application object exists, so that they
    // work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (const auto info = AnswerInfoRequest(arguments)) {
        return answer(*info);
    }

    TApplication app(argc, argv);
    // Qt has taken its own options out by now; whatever is left must be ours.
    if (const auto error = CheckRemainingArguments(QCoreApplication::arguments())) {
        return answer(*error);
    }
    TApplication::setTitle(qText(texts::Text::ProgramName));
    RegisterWindowFonts();
    InstallSwedishQtTexts(app);

    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    }
    app.setWindowIcon(icon);

    MainWindow window;
    // The set-up may be given as text or as a saved set-up's file.
    QString setupText = SetupArgument(QCoreApplication::arguments());
    if (!setupText.isEmpty() && QFileInfo(setupText).isFile()) {
        QString error;
        setupText = ReadSetupFile(setupText, &error);
        if (!error.isEmpty()) {
            Dialogs().MessageBox(error, TApplication::Title(), TMsgButtons::Ok, TMsgIcon::Error);
        }
    }
    window.setStartSetup(setupText);
    // An error in the start-up is reported like any other; the rest of it is skipped and the
    // window still opens.
    RunGuarded(&window, [&window] { window.startUp(); });
    window.show();
    return app.exec();
}
