#include "Dialogs.h"

#include "Accessibility.h"
#include "TextOf.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TDialogs* installed = nullptr;

QtDialogs& qtDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

// The program's message box: an optional icon, the text and the buttons, in a frame with a
// title bar and nothing to minimise or maximise. An OK box ends with OK, Return, Escape or its
// close button, all meaning OK. The Yes/No question has no cancel: it has no close button,
// ignores Escape and the window system's close request, and ends only with "Ja" or "Nej".
// The text stands on one line as long as that fits in three quarters of the screen's width,
// and is otherwise broken between words at that width.
class MessageDialog final : public QDialog {
public:
    MessageDialog(const QString& text, const QString& caption, TMsgButtons buttons, TMsgIcon icon)
        : m_buttons(buttons) {
        // Owned by the application, not by a window: the main window may not be shown yet.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (buttons == TMsgButtons::Ok) {
            flags |= Qt::WindowCloseButtonHint;
        }
        setWindowFlags(flags);
        setWindowTitle(caption);
        setSizeGripEnabled(false);

        auto* grid = new QGridLayout(this);
        grid->setSizeConstraint(QLayout::SetFixedSize);
        const QStyle::StandardPixmap pixmap = standardPixmap(icon);
        if (icon != TMsgIcon::None) {
            const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            auto* picture = new QLabel(this);
            picture->setPixmap(style()
                                   ->standardIcon(pixmap, nullptr, this)
                                   .pixmap(QSize(size, size), devicePixelRatio()));
            picture->setAlignment(Qt::AlignTop);
            grid->addWidget(picture, 0, 0, Qt::AlignTop);
        }
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextInteractionFlags(
            style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
        layOut(*label, text);
        grid->addWidget(label, 0, 1);

        auto* box = new QDialogButtonBox(this);
        // Named, and focused only when it is the focus itself (see MakeLive): Qt counts the box
        // as focused while its default button is, and a reader that starts after the question
        // has opened looks for the focus and would announce the box instead of the button.
        Accessibility::MakeLive(box, QAccessible::Grouping, qText(texts::Text::AnswerButtonsName),
                                {});
        box->setCenterButtons(
            style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
        if (buttons == TMsgButtons::YesNo) {
            m_default = box->addButton(qText(texts::Text::YesButton), QDialogButtonBox::YesRole);
            box->addButton(qText(texts::Text::NoButton), QDialogButtonBox::NoRole);
        } else {
            m_default = box->addButton(qText(texts::Text::OkButton), QDialogButtonBox::AcceptRole);
        }
        m_default->setDefault(true);
        m_default->setFocus();
        connect(box, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
            m_clicked = button;
            accept();
        });
        grid->addWidget(box, 1, 0, 1, 2);
    }

    TMsgResult answer() const {
        if (m_buttons == TMsgButtons::Ok) {
            return TMsgResult::Ok;
        }
        return m_clicked == m_default ? TMsgResult::Yes : TMsgResult::No;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel) && m_buttons == TMsgButtons::YesNo) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        if (m_buttons == TMsgButtons::YesNo && m_clicked == nullptr) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }

private:
    static QStyle::StandardPixmap standardPixmap(TMsgIcon icon) {
        switch (icon) {
        case TMsgIcon::Error:
            return QStyle::SP_MessageBoxCritical;
        case TMsgIcon::Information:
            return QStyle::SP_MessageBoxInformation;
        case TMsgIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case TMsgIcon::None:
            break;
        }
        return QStyle::SP_CustomBase;
    }

    void layOut(QLabel& label, const QString& text) const {
        const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        const int limit = where != nullptr ? where->availableGeometry().width() * 3 / 4 : 600;
        const int oneLine =
            label.fontMetrics().boundingRect(QRect(), Qt::TextExpandTabs, text).width();
        if (oneLine <= limit) {
            label.setWordWrap(false);
            return;
        }
        label.setWordWrap(true);
        label.setFixedWidth(limit);
    }

    TMsgButtons m_buttons;
    QPushButton* m_default = nullptr;
    QAbstractButton* m_clicked = nullptr;
};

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
    MessageDialog box(text, caption, buttons, icon);
    box.exec();
    return box.answer();
}

QString TDialogs::InputBox(const QString& caption, const QString& prompt,
                           const QString& defaultText) {
    QString value = defaultText;
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

bool QtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value) {
    QDialog dialog;
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(InputMaxLength);
    edit->setText(value);
    edit->selectAll();
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok =
        buttons->addButton(qText(texts::Text::OkButton), QDialogButtonBox::AcceptRole);
    buttons->addButton(qText(texts::Text::CancelButton), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    value = edit->text();
    return true;
}

namespace {

// Qt's own file dialog reads quotes in its name field as around several names ("a" "b") and
// saves under the first: `mät "y" z.xlsx` became y.xlsx. A save has one name, so a name with
// quotes is taken as typed, in the folder the dialog shows, as any other name would be.
class OneNameFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The name typed, when it held quotes; else empty, and selectedFiles() has the answer.
    QString typedPath;

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        // As the dialog does for any name: a bare name gets the chosen type's extension.
        if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
            path += QLatin1Char('.') + defaultSuffix();
        }
        if (QFileInfo::exists(path) &&
            QMessageBox::warning(
                this, windowTitle(),
                qText(texts::Text::ReplaceFileQuestion).arg(QFileInfo(path).fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            return;
        }
        typedPath = path;
        QDialog::accept(); // not the dialog's own, which would split the name again
    }
};

} // namespace

TSaveAnswer QtDialogs::SaveFile(const QString& caption, const QString& suggestedPath,
                                const QStringList& filters) {
    OneNameFileDialog dialog(nullptr, caption);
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
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    if (dialog.typedPath.isEmpty() && dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return {dialog.typedPath.isEmpty() ? dialog.selectedFiles().front() : dialog.typedPath,
            std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())))};
}

QString QtDialogs::OpenFile(const QString& caption, const QString& folder,
                            const QStringList& filters) {
    QFileDialog dialog(nullptr, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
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

bool ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value) {
    inputs.push_back({caption, prompt, value});
    if (whileOpen) {
        whileOpen();
    }
    if (inputAnswers.empty()) {
        return false;
    }
    const std::optional<QString> answer = inputAnswers.front();
    inputAnswers.erase(inputAnswers.begin());
    if (!answer) {
        return false;
    }
    value = answer->left(QtDialogs::InputMaxLength);
    return true;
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

QString ScriptedDialogs::OpenFile(const QString& caption, const QString& folder,
                                  const QStringList& filters) {
    opens.push_back({caption, folder, filters});
    if (whileOpen) {
        whileOpen();
    }
    if (!openAnswers.empty()) {
        QString answer = openAnswers.front();
        openAnswers.erase(openAnswers.begin());
        return answer;
    }
    return {};
}
