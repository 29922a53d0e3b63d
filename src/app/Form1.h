// The main window: the scene with the falling ball, and the side panel with the body list,
// the readouts, the ball's properties and the pause button.
#pragma once

#include "Simulation.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class TCaptionGroup;
class TIntegerEdit;
class TLessonTools;
class TImage;
class TListBox;
class TPanel;
class TShape;

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

class TForm1 : public QWidget, private StepHost {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, named as in the layout (each is also the widget's objectName).
    QTimer* Timer = nullptr;
    TImage* Ball = nullptr;
    TImage* img_bk = nullptr;
    TPanel* pnCtrls = nullptr;
    TCaptionGroup* cgProperties = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbl_v = nullptr;
    QLabel* lbl_E = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbl_h = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lbl_t = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* lbl_a = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* btnPause = nullptr;
    TCaptionGroup* cgPlanetSelector = nullptr;
    TListBox* lbPlanetSelector = nullptr;
    TCaptionGroup* cgBallProperties = nullptr;
    QLabel* Label8 = nullptr;
    TIntegerEdit* eK = nullptr;
    TImage* img_gr = nullptr;
    TImage* Image1 = nullptr;
    TShape* tcbkShape = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    TIntegerEdit* e_m = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* lblCopy = nullptr;
    // "Släpp bollen från höjd…", the keyboard's way to place the ball.
    QAction* actDropFromHeight = nullptr;
    // The recording, context menu, export and diagram of the lesson tools.
    TLessonTools* Lesson = nullptr;

    // Handlers and helpers.
    void TimerTimer();
    void FormCreate();
    void TogglePause() override;
    void BallMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void BallMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void BallMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void LoadBk(const QString& fileName);
    void SetPlanet(int index);
    void FormCloseQuery(bool& CanClose);
    void Update_k();
    void lbPlanetSelectorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void img_bkDblClick();
    void Update_m();
    Extended PTM(Extended px) const;
    Extended MTP(Extended metres) const;
    void eKKeyDown(int key, Qt::KeyboardModifiers shift);
    // Puts the ball at rest with its top-left corner at (left, top), as a drag does: velocity
    // zero, the position in metres and the velocity, energy and height readouts follow.
    void PlaceBall(std::int64_t left, std::int64_t top);

    // Where the background pictures are looked for: the executable's directory unless set.
    QString backgroundDirectory() const { return m_backgroundDir; }
    void setBackgroundDirectory(const QString& directory);

    // The decimal separator of the readouts, from the user's locale.
    QString decimalSeparator() const { return QString::fromStdString(m_separator); }

    // The window's outer height, frame and title bar included.
    int outerHeight() const;

    // The window measurements the step reads, as they are now.
    SceneGeometry sceneGeometry() const;

    // The readout text of a value, with the current decimal separator.
    QString readoutText(Extended value) const;

    // The largest scale the scale dialog accepts, in pixels per metre.
    static constexpr std::int32_t MaxPpm = 100000;

    // Drag state.
    bool dragging() const { return Dragging; }
    TPoint grabPoint() const { return GrabPoint; }
    bool wasRunning() const { return WasRunning; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // StepHost
    void SetBallTop(std::int32_t top) override;
    void SetReadout(Readout which, const std::string& text) override;
    bool TimerEnabled() const override;
    std::string_view DecimalSeparator() const override { return m_separator; }

    void createLayout();
    void layoutScene();
    void readDecimalSeparator();
    void moveBall(std::int64_t left, std::int64_t top);

    bool Dragging = false;
    TPoint GrabPoint;
    bool WasRunning = false;

    QString m_backgroundDir;
    std::string m_separator = ".";
};

// The one main window of the program.
extern QPointer<TForm1> Form1;
