#include "Application.h"
#include "Fonts.h"
#include "Form1.h"
#include "Translations.h"
#include "X87Precision.h"

#include <QIcon>

int main(int argc, char** argv) {
    // The simulation is exact only with the x87 unit's 64-bit significand.
    SetX87Precision(X87Precision::Extended);
    TApplication app(argc, argv);
    TApplication::setTitle(QStringLiteral("Tyngdlek"));
    RegisterWindowFonts();
    InstallSwedishQtTexts(app);

    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    }
    app.setWindowIcon(icon);

    TForm1 form;
    Form1 = &form;
    // An error in the creation step is reported like any other; the rest of the step is
    // skipped and the window still opens.
    RunGuarded(&form, [&form] { form.FormCreate(); });
    form.show();
    return app.exec();
}
