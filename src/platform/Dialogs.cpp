#include "Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TDialogs* installed = nullptr;

QtDialogs& qtDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

QMessageBox::Icon toQtIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

namespace {

QString& lastSaveFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString SuggestedSavePath(const QString& fileName, bool picture) {
    QString folder = lastSaveFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(picture ? QStandardPaths::PicturesLocation
                                                          : QStandardPaths::DocumentsLocation);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    return QDir(folder).filePath(fileName);
}

void RememberSaveFolder(const QString& savedPath) {
    lastSaveFolder() = QFileInfo(savedPath).absolutePath();
}

TDialogs& Dialogs() {
    return installed ? *installed : qtDialogs();
}

void SetDialogs(TDialogs* dialogs) {
    installed = dialogs;
}

TMsgResult QtDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                 TMsgIcon icon) {
    // Owned by the application, not by a window: the main window may not be shown yet.
    QMessageBox box(toQtIcon(icon), caption, text, QMessageBox::NoButton);
    if (buttons == TMsgButtons::YesNo) {
        QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Nej"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? TMsgResult::Yes : TMsgResult::No;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return TMsgResult::Ok;
}

QString QtDialogs::InputBox(const QString& caption, const QString& prompt,
                            const QString& defaultText) {
    QDialog dialog;
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(InputMaxLength);
    edit->setText(defaultText);
    edit->selectAll();
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() == QDialog::Accepted) {
        return edit->text();
    }
    return defaultText;
}

TSaveAnswer QtDialogs::SaveFile(const QString& caption, const QString& suggestedPath,
                                const QStringList& filters) {
    QFileDialog dialog(nullptr, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const QFileInfo suggested(suggestedPath);
    dialog.setDirectory(suggested.absolutePath());
    dialog.selectFile(suggested.fileName());
    // The dialog adds the chosen type's extension to a bare name, and changes it with the type.
    const auto suffixOf = [](const QString& filter) {
        const qsizetype star = filter.indexOf(QStringLiteral("*."));
        const qsizetype end = filter.indexOf(QLatin1Char(')'), star);
        return star < 0 || end < 0 ? QString() : filter.mid(star + 2, end - star - 2);
    };
    if (!filters.isEmpty()) {
        dialog.setDefaultSuffix(suffixOf(filters.front()));
    }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return {dialog.selectedFiles().front(),
            std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())))};
}

ScriptedDialogs::ScriptedDialogs() {
    SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    if (installed == this) {
        SetDialogs(nullptr);
    }
}

TMsgResult ScriptedDialogs::MessageBox(const QString& text, const QString& caption,
                                       TMsgButtons buttons, TMsgIcon icon) {
    messages.push_back({text, caption, buttons, icon});
    if (whileOpen) {
        whileOpen();
    }
    if (!messageAnswers.empty()) {
        TMsgResult answer = messageAnswers.front();
        messageAnswers.erase(messageAnswers.begin());
        return answer;
    }
    return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Ok;
}

QString ScriptedDialogs::InputBox(const QString& caption, const QString& prompt,
                                  const QString& defaultText) {
    inputs.push_back({caption, prompt, defaultText});
    if (whileOpen) {
        whileOpen();
    }
    if (!inputAnswers.empty()) {
        QString answer = inputAnswers.front();
        inputAnswers.erase(inputAnswers.begin());
        return answer.left(QtDialogs::InputMaxLength);
    }
    return defaultText;
}

TSaveAnswer ScriptedDialogs::SaveFile(const QString& caption, const QString& suggestedPath,
                                      const QStringList& filters) {
    saves.push_back({caption, suggestedPath, filters});
    if (whileOpen) {
        whileOpen();
    }
    if (!saveAnswers.empty()) {
        TSaveAnswer answer = saveAnswers.front();
        saveAnswers.erase(saveAnswers.begin());
        return answer;
    }
    return {};
}
