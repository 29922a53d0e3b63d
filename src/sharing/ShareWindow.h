// "Dela uppställning…": the set-up of the program as it stands, as a link the teacher copies
// into the school's platform and as a QR code large enough to scan off a projector from the
// back of the classroom. The link's address is the published page's, asked for once and kept;
// without one the window gives the query alone, which the desktop program takes too. The
// set-up can be saved as a small text file and opened again ("Öppna uppställning…").
#pragma once

#include "ProgramModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TQrView;

class TShareWindow : public QWidget {
    Q_OBJECT

public:
    TShareWindow(const model::ProgramModel& model, QWidget* parent = nullptr);

    // The link as the window shows it now.
    QString link() const;
    // Takes the program's set-up again (the window does so whenever it is shown or activated).
    void refresh();
    // The first time in this user's account: asks for the page's address (an empty answer or
    // Avbryt leaves the query alone, and is not asked again; "Webbsidans adress…" changes it).
    void askPageAddressOnce();

    // The published page's address the links start with ("" for the query alone), kept
    // between runs.
    static QString pageAddress();
    static void setPageAddress(const QString& address);
    // The link of a query: the page's address with the query, or the query alone.
    static QString linkOf(const QString& address, const QString& query);

protected:
    bool event(QEvent* event) override;

private:
    void copyLink();
    void askPageAddress();
    void saveSetup();

    const model::ProgramModel& m_model;
    QLineEdit* m_link = nullptr;
    TQrView* m_code = nullptr;
    QLabel* m_note = nullptr;
};

// Reads a set-up file as "Öppna uppställning…" and the command line do: its first line, at most
// 64 KiB of it. Returns the text, or an empty text and a Swedish reason in `error`.
QString ReadSetupFile(const QString& path, QString* error);
