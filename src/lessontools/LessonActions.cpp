#include "LessonActions.h"

#include "Accessibility.h"
#include "TextOf.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include <algorithm>

TLessonActions::TLessonActions(QWidget* window, QWidget* panel, QWidget* ball)
    : QObject(window), m_window(window), m_panel(panel), m_ball(ball) {
    setObjectName(QStringLiteral("LessonActions"));
    actDiagram = makeAction("actDiagram", qText(texts::Text::DiagramCommand));
    actDiagram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    actSaveData = makeAction("actSaveData", qText(texts::Text::SaveMeasurementsCommand));
    actSaveData->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actCopyData = makeAction("actCopyData", qText(texts::Text::CopyMeasurementsCommand));
    actClearData = makeAction("actClearData", qText(texts::Text::ClearMeasurementsCommand));
    actShareSetup = makeAction("actShareSetup", qText(texts::Text::ShareSetupCommand));
    actOpenSetup = makeAction("actOpenSetup", qText(texts::Text::OpenSetupCommand));
    actAbout = makeAction("actAbout", qText(texts::Text::AboutCommand));
    // L for "läs"; Ctrl+L alone is the browser's address bar on the page, which keeps the same
    // key, and the fields type nothing with Ctrl and Shift held.
    actReadAloud = makeAction("actReadAloud", qText(texts::Text::ReadAloudCommand));
    actReadAloud->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    actStopReading = makeAction("actStopReading", qText(texts::Text::StopReadingCommand));
    actPanel = makeAction("actPanel", qText(texts::Text::HidePanelCommand));
    connect(actPanel, &QAction::triggered, this, &TLessonActions::togglePanel);
    actPause = makeAction("actPause", qText(texts::Text::PauseCommand));
    actPause->setShortcut(QKeySequence(Qt::Key_Pause));
    actSceneMenu = makeAction("actSceneMenu", qText(texts::Text::MenuName));
    actSceneMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(actSceneMenu, &QAction::triggered, this, &TLessonActions::popupFromKeyboard);

    m_menu = new QMenu(window);
    m_menu->setObjectName(QStringLiteral("sceneMenu"));
    m_menu->setAccessibleName(qText(texts::Text::MenuName));
    m_menu->addAction(actDiagram);
    m_menu->addAction(actSaveData);
    m_menu->addAction(actCopyData);
    m_menu->addAction(actClearData);
    m_menu->addSeparator();
    m_menu->addAction(actShareSetup);
    m_menu->addAction(actOpenSetup);
    m_viewSeparator = m_menu->addSeparator();
    m_menu->addAction(actReadAloud);
    m_menu->addAction(actStopReading);
    m_menu->addSeparator();
    m_menu->addAction(actPanel);
    m_menu->addAction(actAbout);
    // The panel may have been hidden or shown another way (a double click on the scene).
    connect(m_menu, &QMenu::aboutToShow, this, &TLessonActions::showPanelState);

    // The scene's widgets leave a right press to the window; the panel's fields answer it with
    // their own edit menu, which stays theirs.
    window->installEventFilter(this);
}

void TLessonActions::addSceneAction(QAction* action) {
    if (!action) {
        return;
    }
    QAction* first = m_menu->actions().value(0);
    m_menu->insertAction(first, action);
    if (!m_sceneSeparator) {
        m_sceneSeparator = m_menu->insertSeparator(first);
    }
}

void TLessonActions::addViewGroup(const QList<QAction*>& actions) {
    m_menu->insertSeparator(m_viewSeparator);
    m_menu->insertActions(m_viewSeparator, actions);
}

QAction* TLessonActions::makeAction(const char* name, const QString& text) {
    auto* action = new QAction(text, m_window);
    action->setObjectName(QLatin1String(name));
    // Added to the window with the window's context: the shortcut works in whichever child
    // has focus, and only while this window is the active one.
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

void TLessonActions::togglePanel() {
    if (m_panel->isHidden()) {
        m_panel->show();
        // The keys go on where they were before the panel was hidden.
        if (m_window->focusWidget() == nullptr && m_focusBeforeHiding &&
            m_focusBeforeHiding->isVisible()) {
            m_focusBeforeHiding->setFocus(Qt::OtherFocusReason);
        }
    } else {
        m_focusBeforeHiding = m_window->focusWidget();
        m_panel->hide();
    }
    showPanelState();
}

void TLessonActions::showPanelState() {
    actPanel->setText(m_panel->isHidden() ? qText(texts::Text::ShowPanelCommand)
                                          : qText(texts::Text::HidePanelCommand));
}

bool TLessonActions::inScene(QPoint windowPos) const {
    if (!m_window->rect().contains(windowPos)) {
        return false;
    }
    const QWidget* hit = m_window->childAt(windowPos);
    for (const QWidget* w = hit; w; w = w->parentWidget()) {
        if (w == m_panel || w == m_ball) {
            return false;
        }
    }
    return true;
}

void TLessonActions::popupAt(QPoint windowPos) {
    m_menu->popup(m_window->mapToGlobal(windowPos));
}

void TLessonActions::popupFromKeyboard() {
    const QPoint pointer = m_window->mapFromGlobal(QCursor::pos());
    popupAt(inScene(pointer) ? pointer : QPoint(16, 16));
    // A reader says a menu item's menu only when the menu is a submenu, so the menu's name is
    // said as it opens, ahead of its current entry.
    Accessibility::Announce(m_window, m_menu->accessibleName());
    // Opened from the keyboard, the menu starts on its first entry, so that a reader says where
    // the keys begin; a menu opened with the mouse waits for the pointer.
    const QList<QAction*> entries = m_menu->actions();
    const auto first = std::find_if(entries.cbegin(), entries.cend(), [](const QAction* entry) {
        return !entry->isSeparator() && entry->isEnabled() && entry->isVisible();
    });
    if (first != entries.cend()) {
        m_menu->setActiveAction(*first);
    }
}

bool TLessonActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::ContextMenu) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Mouse) {
            if (inScene(menuEvent->pos())) {
                popupAt(menuEvent->pos());
            }
        } else {
            // The Menu key, whose event reaches the window when the focused control has no
            // menu of its own.
            popupFromKeyboard();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QString TLessonActions::aboutText() {
    return qText(texts::Text::AboutText).arg(QCoreApplication::applicationVersion());
}
