// The bounce log of the current series as a table, with a button that copies it as
// tab-separated text for a spreadsheet. It reads the recording when told to; it has no timer
// of its own, so the window that shows it decides how often that is.
#pragma once

#include "Recording.h"

#include <QLocale>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class QTableWidget;

class TBounceLogView : public QWidget {
    Q_OBJECT

public:
    // Reads `recording`, which must outlive the view.
    TBounceLogView(const lesson::Recording& recording, QWidget* parent);

    // Brings the table up to date with the recording's current series.
    void refresh();
    // Puts the bounce log as tab-separated text on the clipboard.
    void copy();
    // The numbers' decimal separator follows this locale (the user's by default).
    void setLocale(const QLocale& locale);

    QTableWidget* table() const { return m_table; }
    // The caption over the table.
    QString caption() const;
    QPushButton* copyButton() const { return m_copy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Widens the columns to hold rows [from, count), or measures them afresh for a table
    // filled again.
    void fitColumns(bool afresh, int from, int count);

    const lesson::Recording& m_recording;
    QLocale m_locale;
    // What the table shows: the series (its first tick), its rows, the separator's locale.
    std::int64_t m_seriesShown = -1;
    int m_rowsShown = 0;
    QLocale m_localeShown;
    QLabel* m_head = nullptr; // h_0 and k of the series
    QLabel* m_why = nullptr;  // why h_n falls below h_0·k^n
    QLabel* m_caption = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_copy = nullptr;
};
