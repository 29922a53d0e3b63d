#include "BounceLogView.h"

#include "DiagramView.h"
#include "MeasurementTable.h"
#include "TextOf.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TBounceLogView::TBounceLogView(const lesson::Recording& recording, QWidget* parent)
    : QWidget(parent), m_recording(recording) {
    setObjectName(QStringLiteral("bounceLog"));
    auto* caption = new QLabel(qText(texts::Text::BounceLogCaption), this);
    m_caption = caption;
    QStringList headings;
    for (const std::string& heading : presentation::BounceLogTableHeadings()) {
        headings << QString::fromStdString(heading);
    }
    m_table = new QTableWidget(0, static_cast<int>(headings.size()), this);
    m_table->setObjectName(QStringLiteral("bounceTable"));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column is as wide as its widest text, measured as rows come (see fitColumns): the
    // header's own fitting to contents measures every row again with each new bounce, which
    // after an hour of bouncing took the ticking window 50 ms at a time.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    caption->setBuddy(m_table);
    m_table->setAccessibleName(qText(texts::Text::BounceLogCaption));
    m_table->setAccessibleDescription(qText(texts::Text::BounceLogDescription));
    // Tab and Ctrl+Tab leave the table for the buttons after it instead of walking its cells
    // one by one; the arrow keys move within it.
    m_table->setTabKeyNavigation(false);
    m_table->installEventFilter(this);
    m_head = new QLabel(this);
    m_head->setObjectName(QStringLiteral("bounceLogHead"));
    auto* why = new QLabel(
        QString::fromUtf8(presentation::BounceLogWhyText().data(),
                          static_cast<qsizetype>(presentation::BounceLogWhyText().size())),
        this);
    why->setObjectName(QStringLiteral("bounceLogWhy"));
    why->setWordWrap(true);
    m_why = why;
    m_copy = new QPushButton(qText(texts::Text::BounceLogCopyButton), this);
    m_copy->setObjectName(QStringLiteral("btnCopyBounceLog"));
    connect(m_copy, &QPushButton::clicked, this, &TBounceLogView::copy);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_head);
    layout->addWidget(m_table, 1);
    layout->addWidget(why);
    layout->addWidget(m_copy);
}

QString TBounceLogView::caption() const {
    return m_caption->text();
}

void TBounceLogView::setLocale(const QLocale& locale) {
    if (m_locale == locale) {
        return;
    }
    m_locale = locale;
    refresh();
}

void TBounceLogView::refresh() {
    const lesson::BounceSeries& series = m_recording.series();
    const std::vector<lesson::BounceRow>& rows = series.rows;
    // A row is final once the ball has turned after it and a later bounce came: only the
    // last row or two change, so a long series costs each look no more than a short one. A
    // new series, fewer rows or another separator fill the table again.
    const int count = static_cast<int>(rows.size());
    const bool afresh =
        series.firstTick != m_seriesShown || count < m_rowsShown || m_locale != m_localeShown;
    if (afresh) {
        m_rowsShown = 0;
    }
    m_seriesShown = series.firstTick;
    m_localeShown = m_locale;
    const int from = std::max(0, m_rowsShown - 1);
    m_rowsShown = count;
    m_table->setRowCount(count);
    // The same texts as the copied log, with the user's decimal separator.
    const std::string separator = m_locale.decimalPoint().toStdString();
    const auto set = [this](int row, int column, const std::string& cell) {
        const QString text = QString::fromStdString(cell);
        QTableWidgetItem* item = m_table->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
        if (item->text() != text) {
            item->setText(text);
        }
    };
    const QString head =
        QString::fromStdString(presentation::BounceLogHeadText(m_recording, separator));
    if (m_head->text() != head) {
        m_head->setText(head);
    }
    for (int r = from; r < count; ++r) {
        const auto cells =
            presentation::BounceLogTableCells(m_recording, static_cast<std::size_t>(r), separator);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            set(r, static_cast<int>(c), cells[c]);
        }
    }
    fitColumns(afresh, from, count);
}

void TBounceLogView::fitColumns(bool afresh, int from, int count) {
    // The grid line beside a cell takes a pixel of its width.
    const int grid = m_table->showGrid() ? 1 : 0;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        // Afresh from the header's width; otherwise only wider, so that a column the user
        // widened stays as wide.
        int width =
            afresh ? m_table->horizontalHeader()->sectionSizeHint(c) : m_table->columnWidth(c);
        for (int r = from; r < count; ++r) {
            width = std::max(
                width, m_table->sizeHintForIndex(m_table->model()->index(r, c)).width() + grid);
        }
        if (m_table->columnWidth(c) != width) {
            m_table->setColumnWidth(c, width);
        }
    }
}

void TBounceLogView::copy() {
    lesson::ExportOptions options;
    options.format = lesson::TableFormat::Tab;
    options.decimalSeparator = m_locale.decimalPoint().toStdString();
    QApplication::clipboard()->setText(
        QString::fromStdString(lesson::BounceLogText(m_recording, options)));
}

void TBounceLogView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The wrapped note needs its lines at this width: asked of the layout as its least
    // height, so the window makes room for it instead of drawing it over the table.
    const int height = m_why->heightForWidth(event->size().width());
    if (height > 0 && m_why->minimumHeight() != height) {
        m_why->setMinimumHeight(height);
    }
}

bool TBounceLogView::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab leave the table too, as they leave any control that keeps
    // Tab for itself; Qt gives them to the table, which does nothing with them.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            QWidget* next = m_table;
            do {
                next = back ? next->previousInFocusChain() : next->nextInFocusChain();
            } while (next != m_table &&
                     !(next->window() == window() && next->isVisible() && next->isEnabled() &&
                       (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                       next->focusProxy() == nullptr));
            if (next != m_table) {
                next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
