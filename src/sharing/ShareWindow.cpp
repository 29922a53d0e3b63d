/*
 * Shows the model's current set-up as a link and a QR code, and moves it through the clipboard or
 * a text file. Each refresh rebuilds the link from the model and the page address kept in the
 * settings, then hands the same text to the line edit and the code view. Copying and saving take
 * the text from the line edit, so they give what the window shows. ReadSetupFile is the
 * counterpart of saveSetup and needs no window.
 */
#include "ShareWindow.h"

#include "Dialogs.h"
#include "QrView.h"
#include "Setup.h"
#include "TextOf.h"
#include "WholeFile.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString Caption = qText(texts::Text::ShareTitle);
const QString AddressKey = QStringLiteral("dela/sidans-adress");

QSettings settings() {
    return QSettings(QStringLiteral("Tyngdlek"), QStringLiteral("Tyngdlek"));
}

// Tests only how the address begins, and the match is case-sensitive. Empty passes because it
// means that links are the query alone.
bool isPageAddress(const QString& address) {
    return address.isEmpty() || address.startsWith(QStringLiteral("https://")) ||
           address.startsWith(QStringLiteral("http://")) ||
           address.startsWith(QStringLiteral("file://"));
}

} // namespace

// The model is held by reference and read at every refresh, so it must outlive the window. The
// link stays empty until the first refresh, which the show event brings.
TShareWindow::TShareWindow(const model::ProgramModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(model) {
    setObjectName(QStringLiteral("shareWindow"));
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(qText(texts::Text::ShareLinkCaption), this);
    m_link = new QLineEdit(this);
    m_link->setObjectName(QStringLiteral("shareLink"));
    m_link->setReadOnly(true);
    m_link->setAccessibleName(qText(texts::Text::ShareLinkName));
    caption->setBuddy(m_link);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(qText(texts::Text::CopyLinkButton), this);
    copy->setObjectName(QStringLiteral("btnCopyLink"));
    auto* address = new QPushButton(qText(texts::Text::PageAddressButton), this);
    address->setObjectName(QStringLiteral("btnPageAddress"));
    auto* save = new QPushButton(qText(texts::Text::SaveSetupButton), this);
    save->setObjectName(QStringLiteral("btnSaveSetup"));
    auto* close = new QPushButton(qText(texts::Text::CloseButton), this);
    close->setObjectName(QStringLiteral("btnCloseShare"));
    buttons->addWidget(copy);
    buttons->addWidget(address);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(close);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("shareNote"));
    m_note->setWordWrap(true);
    m_code = new TQrView(this);
    layout->addWidget(caption);
    layout->addWidget(m_link);
    layout->addLayout(buttons);
    layout->addWidget(m_note);
    // The stretch of 1 gives spare height to the code, which draws larger modules as it grows.
    layout->addWidget(m_code, 1);
    connect(copy, &QPushButton::clicked, this, &TShareWindow::copyLink);
    connect(address, &QPushButton::clicked, this, &TShareWindow::askPageAddress);
    connect(save, &QPushButton::clicked, this, &TShareWindow::saveSetup);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 720);
}

QString TShareWindow::pageAddress() {
    return settings().value(AddressKey).toString();
}

void TShareWindow::setPageAddress(const QString& address) {
    settings().setValue(AddressKey, address);
}

QString TShareWindow::linkOf(const QString& address, const QString& query) {
    if (address.isEmpty()) {
        return query;
    }
    // The page's own address, without a query or fragment it may have been copied with.
    QString page = address;
    // Cutting at '#' and then at '?' leaves the bare page: "sida.html?massa=2#topp" with the query
    // "massa=1" becomes "sida.html?massa=1".
    page.truncate(page.indexOf(QLatin1Char('#')) < 0 ? page.size() : page.indexOf('#'));
    page.truncate(page.indexOf(QLatin1Char('?')) < 0 ? page.size() : page.indexOf('?'));
    return query.isEmpty() ? page : page + QLatin1Char('?') + query;
}

QString TShareWindow::link() const {
    return m_link->text();
}

void TShareWindow::refresh() {
    const std::string query = setup::SetupQuery(setup::CurrentSetup(m_model));
    const QString address = pageAddress();
    const QString text = linkOf(address, QString::fromStdString(query));
    // Setting the text of a line edit drops its selection and moves the cursor, so an unchanged
    // link is left alone when the window is merely activated again.
    if (text != m_link->text()) {
        m_link->setText(text);
    }
    m_code->setText(text);
    m_note->setText(address.isEmpty() ? qText(texts::Text::ShareNoteWithoutAddress)
                                      : qText(texts::Text::ShareNote));
}

// Activation matters as well as showing: the model may have changed while the user worked in
// another window with this one still open.
bool TShareWindow::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        refresh();
    }
    return QWidget::event(event);
}

void TShareWindow::copyLink() {
    QApplication::clipboard()->setText(m_link->text());
}

void TShareWindow::askPageAddressOnce() {
    // Tests that the key exists, not that it has a value, since a stored empty address is also an
    // answer.
    if (settings().contains(AddressKey)) {
        return;
    }
    // Stored before the question so that a cancelled or refused answer still leaves the key behind
    // and the question does not come back.
    setPageAddress(QString());
    askPageAddress();
}

void TShareWindow::askPageAddress() {
    QString address = pageAddress();
    if (!Dialogs().InputQuery(Caption, qText(texts::Text::PageAddressPrompt), address)) {
        return;
    }
    // Blanks alone become the empty address here, which is accepted and clears the stored one.
    address = address.trimmed();
    if (!isPageAddress(address)) {
        Dialogs().MessageBox(qText(texts::Text::PageAddressRefused), Caption, TMsgButtons::Ok,
                             TMsgIcon::Warning);
        return;
    }
    setPageAddress(address);
    refresh();
}

void TShareWindow::saveSetup() {
    const TSaveAnswer answer =
        Dialogs().SaveFile(qText(texts::Text::SaveSetupTitle),
                           SuggestedSavePath(qText(texts::Text::SetupFileName), false),
                           {qText(texts::Text::SetupFilter)});
    if (answer.path.isEmpty()) {
        return;
    }
    // The line break ends the one line that ReadSetupFile takes back, and both sides use UTF-8.
    const QString failure =
        WriteWholeFile(answer.path, (m_link->text() + QLatin1Char('\n')).toUtf8());
    if (!failure.isEmpty()) {
        Dialogs().MessageBox(failure, Caption, TMsgButtons::Ok, TMsgIcon::Error);
        return;
    }
    // Comes last so that a failed write does not change the remembered folder.
    RememberSaveFolder(answer.path);
}

// An empty file gives an empty text without touching error, so a caller that tells the two cases
// apart must clear error first. The pointer must not be null.
QString ReadSetupFile(const QString& path, QString* error) {
    constexpr qint64 Most = 64 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = qText(texts::Text::SetupFileNotRead).arg(path, file.errorString());
        return {};
    }
    // Asking for one byte more than the limit reveals a larger file without reading all of it:
    // 65536 bytes pass, 65537 are refused, however short the first line is.
    const QByteArray bytes = file.read(Most + 1);
    if (bytes.size() > Most) {
        *error = qText(texts::Text::SetupFileTooLarge).arg(path);
        return {};
    }
    const qsizetype end = bytes.indexOf('\n');
    // Without a line break the whole content counts as the line; trimming also removes the '\r' of
    // a CRLF ending.
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
}
