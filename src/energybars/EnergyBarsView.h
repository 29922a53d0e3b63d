// The energy where the ball is, as bars beside the scene (presentation/EnergyBars.h decides
// what they show), and the command "Energistaplar" (the key E) that shows and hides them. The
// panel the program always had stays as it is.
#pragma once

#include "EnergyBars.h"
#include "ProgramModel.h"

#include <QObject>
#include <QWidget>

#include <array>

class QAction;
class QTimer;
class TLessonActions;

class TEnergyBarsView : public QWidget {
    Q_OBJECT

public:
    explicit TEnergyBarsView(QWidget* parent);

    // What the bars show; redrawn only when it differs.
    void
    setLooks(const std::array<presentation::EnergyBarLook, presentation::EnergyBarCount>& looks);
    const std::array<presentation::EnergyBarLook, presentation::EnergyBarCount>& looks() const {
        return m_looks;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<presentation::EnergyBarLook, presentation::EnergyBarCount> m_looks{};
};

class TEnergyBars : public QObject {
    Q_OBJECT

public:
    // The view over the scene of `window`, under `ball`; the command in the menu of `actions`.
    TEnergyBars(QWidget* window, QWidget* ball, TLessonActions& actions,
                const model::ProgramModel& model);

    QAction* actEnergyBars = nullptr; // "Energistaplar", checkable, the key E
    TEnergyBarsView* view = nullptr;

    // The model's readings changed: the bars follow while they are shown. While time runs
    // they are drawn at most 25 times a second (the last tick always); paused, stepped or
    // replayed, at once.
    void modelChanged();

private:
    void setShown(bool shown);
    void refresh();

    const model::ProgramModel& m_model;
    presentation::EnergyAccount m_account;
    QTimer* m_pace = nullptr; // runs for 40 ms after the bars were drawn while time runs
    bool m_pending = false;   // a tick came in those 40 ms
};
