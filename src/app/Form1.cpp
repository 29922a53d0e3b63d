/*
 * Builds the main window entirely in code and joins it to the falling-ball simulation. The
 * constructor creates the widgets and then the lesson tools; FormCreate has to follow, since it
 * sets the starting values and starts the timer. From then on a timer tick passes the scene's
 * measurements and this window, as the step's host, to SimStep, and hands the result to Lesson.
 * Mouse and field handlers write their changes into the same SimState that the step uses, refresh
 * the readouts they affect and tell Lesson. The timer's active state doubles as the running or
 * paused state, which a drag suspends and restores.
 */
#include "Form1.h"

#include "Application.h"
#include "CaptionGroup.h"
#include "Colors.h"
#include "Dialogs.h"
#include "DropFromHeight.h"
#include "FormAccessibility.h"
#include "IntConvert.h"
#include "IntegerEdit.h"
#include "Layout.h"
#include "LessonTools.h"
#include "PictureFile.h"
#include "Pictures.h"
#include "ReadoutLabel.h"
#include "StdControls.h"
#include "X87Precision.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>

// A QPointer turns null by itself when the window is destroyed, so users can test it instead of
// holding a dangling pointer.
QPointer<TForm1> Form1;

// The pictures live in a library; naming their resources here keeps the linker from
// dropping them.
static void initPictures() {
    // This macro declares an external function and does not work inside a namespace, so
    // initPictures stays outside the anonymous one below.
    Q_INIT_RESOURCE(tyngdlek);
}

namespace {

// Window coordinates far outside any screen are of no use and would overflow Qt's rectangle
// arithmetic; a ball sent further away is parked at this distance.
constexpr std::int64_t FarAway = 10'000'000;

// Clamps while the value is still 64 bits wide, so the narrowing cannot wrap: 25,000,000 becomes
// 10,000,000 and -25,000,000 becomes -10,000,000, while ordinary positions pass unchanged.
std::int32_t parkedCoordinate(std::int64_t px) {
    return static_cast<std::int32_t>(std::clamp(px, -FarAway, FarAway));
}

// The layout's font at a character height in pixels; the default sans-serif without Tahoma.
QFont tahoma(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QString fromUtf8(std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The body list's texts, from the one body table.
QStringList bodyNames() {
    QStringList names;
    // The list keeps the order of Bodies, and SetPlanet uses a row number directly as an index
    // into the body tables. Sorting or filtering the names here would apply the wrong body.
    for (const TBody& body : Bodies) {
        names.append(fromUtf8(body.Name));
    }
    return names;
}

// The value of a field's text. The integer fields report only texts that are whole numbers.
Extended fieldValue(const TIntegerEdit* field) {
    return static_cast<Extended>(StrToInt(field->text()));
}

const QString& caption() {
    static const QString text = QStringLiteral("Tyngdlek");
    return text;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Has to run before createLayout, which loads the ground, ball and edge pictures from these
    // resources.
    initPictures();
    setObjectName(QStringLiteral("Form1"));
    m_backgroundDir = QCoreApplication::applicationDirPath();
    readDecimalSeparator();
    createLayout();
    // Created last, when the form's widgets exist. The handlers use Lesson without a null test, so
    // nothing before this line may trigger one of them.
    Lesson = new TLessonTools(this);
}

// The timer and the widgets are created with this window or one of its children as parent, so Qt
// deletes them with it and the raw pointers need no delete.
TForm1::~TForm1() = default;

void TForm1::createLayout() {
    setWindowTitle(caption());
    setFont(tahoma(11));
    setAutoFillBackground(true);
    // Auto-fill paints the palette's Window colour, so both settings are needed for the black.
    // Child widgets inherit this palette, which is why the credit line and the side panel set
    // colours of their own further down.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    move(192, 114);
    // The window is not shown yet, so Qt holds the resize event back until it is. That matters
    // because resizeEvent calls layoutScene, which uses widgets not created at this point.
    resize(Layout::ClientWidth, Layout::ClientHeight);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(static_cast<int>(Layout::TimerIntervalMs));
    // FormCreate derives the simulation's time step from the nominal interval, not from measured
    // time, so late ticks would show as uneven motion. Qt's default coarse timer may be off by
    // about 5 %.
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, &TForm1::TimerTimer);

    // The scene, from the bottom of the drawing order up; later siblings are drawn on top and
    // receive the mouse first. The pieces that follow the window's size (background, ground,
    // edge, credit, panel) are placed by layoutScene at the end.
    img_bk = new TImage(this);
    img_bk->setObjectName(QStringLiteral("img_bk"));
    connect(img_bk, &TImage::doubleClicked, this, &TForm1::img_bkDblClick);

    img_gr = new TImage(this);
    img_gr->setObjectName(QStringLiteral("img_gr"));
    // layoutScene and sceneGeometry read this widget's size, so the picture has to be in place
    // before the layoutScene call that ends createLayout.
    img_gr->setAutoSize(true);
    img_gr->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/ground.bmp")));
    // The ground lies above the background and gets the mouse first there, so it needs its own
    // connection for a double click to reach the panel toggle.
    connect(img_gr, &TImage::doubleClicked, this, &TForm1::img_bkDblClick);

    Ball = new TImage(this);
    Ball->setObjectName(QStringLiteral("Ball"));
    Ball->setAutoSize(true);
    Ball->move(Layout::BallLeft, Layout::BallTop);
    Ball->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/ball.bmp")));
    Ball->setCursor(Qt::SizeAllCursor);
    // Moves are now reported with no button held as well; BallMouseMove tests Dragging to ignore
    // those.
    Ball->setMouseTracking(true);
    Ball->setLeftButtonCapturesOnly(true);
    // With this policy a right press arrives at the ball as an ordinary mouse event, and no
    // context menu request is passed on to the window.
    Ball->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(Ball, &TImage::mouseDown, this, &TForm1::BallMouseDown);
    connect(Ball, &TImage::mouseMove, this, &TForm1::BallMouseMove);
    connect(Ball, &TImage::mouseUp, this, &TForm1::BallMouseUp);

    Image1 = new TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoSize(true);
    Image1->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/edge.bmp")));
    connect(Image1, &TImage::doubleClicked, this, &TForm1::img_bkDblClick);

    lblCopy = new QLabel(this);
    lblCopy->setObjectName(QStringLiteral("lblCopy"));
    lblCopy->setFont(tahoma(8));
    {
        QPalette white = lblCopy->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        lblCopy->setPalette(white);
    }
    lblCopy->setText(QStringLiteral("Tyngdlek – ett program för undervisning i mekanik"));
    // The width follows the measured text. The position is provisional, because layoutScene moves
    // the line according to the window's height.
    lblCopy->setGeometry(0, 597, QFontMetrics(lblCopy->font()).horizontalAdvance(lblCopy->text()),
                         10);

    // The side panel.
    pnCtrls = new TPanel(this);
    pnCtrls->setObjectName(QStringLiteral("pnCtrls"));
    pnCtrls->setGeometry(592, 16, 257, 585);
    pnCtrls->setFont(tahoma(13));
    pnCtrls->setAutoFillBackground(true);
    {
        QPalette face = pnCtrls->palette();
        face.setColor(QPalette::Window, ToQColor(clBtnFace));
        face.setColor(QPalette::WindowText, ToQColor(clWindowText));
        pnCtrls->setPalette(face);
    }

    // Created before the panel's other children and as large as the panel, so it forms a backdrop
    // with the groups and the button drawn on top.
    tcbkShape = new TShape(pnCtrls);
    tcbkShape->setObjectName(QStringLiteral("tcbkShape"));
    tcbkShape->setGeometry(0, 0, 257, 585);
    tcbkShape->setBrushColor(ToQColor(clBtnFace));
    tcbkShape->setPenColor(ToQColor(clWhite));
    tcbkShape->setPenWidth(2);

    const auto makeLabel = [](QWidget* parent, const char* name, const QString& text) {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QLatin1String(name));
        label->setFont(tahoma(13));
        return label;
    };
    // Caption labels end at x = 105, unit labels start at the given left; both fit their text.
    const auto captionLabel = [&](QWidget* parent, const char* name, const QString& text, int top) {
        QLabel* label = makeLabel(parent, name, text);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        const int width = QFontMetrics(label->font()).horizontalAdvance(text);
        // A text 40 pixels wide gets left = 105 - 40 = 65, so the equals signs line up at the same
        // right edge. The width is measured in the label's own font, which makeLabel has already
        // set.
        label->setGeometry(105 - width, top, width, 16);
        return label;
    };
    const auto unitLabel = [&](QWidget* parent, const char* name, const QString& text, int left,
                               int top) {
        QLabel* label = makeLabel(parent, name, text);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(left, top, QFontMetrics(label->font()).horizontalAdvance(text), 16);
        return label;
    };
    // Readouts are painted in their group's colour. The style shades a group's inside a little
    // darker than the palette's window colour, so a readout filling itself with that colour
    // stood out as a lighter box; each one paints the group's own face beneath its text.
    const auto readout = [&](QWidget* parent, const char* name, int top) {
        auto* label = new TReadoutLabel(QStringLiteral("0"), parent);
        label->setObjectName(QLatin1String(name));
        label->setFont(tahoma(13));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The right edge is 112 + 65 = 177, seven pixels before the units at 184. Right alignment
        // keeps the last digit beside its unit as the number grows.
        label->setGeometry(112, top, 65, 13);
        return label;
    };

    cgProperties = new TCaptionGroup(pnCtrls);
    cgProperties->setObjectName(QStringLiteral("cgProperties"));
    cgProperties->setGeometry(16, 248, 225, 153);
    cgProperties->setCaptionText(QStringLiteral("Bollens rörelseegenskaper"));
    Label7 = captionLabel(cgProperties, "Label7", QStringLiteral("Tid ="), 32);
    lbl_t = readout(cgProperties, "lbl_t", 32);
    Label9 = unitLabel(cgProperties, "Label9", QStringLiteral("s"), 184, 32);
    Label1 = captionLabel(cgProperties, "Label1", QStringLiteral("Hastighet ="), 56);
    lbl_v = readout(cgProperties, "lbl_v", 56);
    Label4 = unitLabel(cgProperties, "Label4", QStringLiteral("m/s"), 184, 56);
    Label3 = captionLabel(cgProperties, "Label3", QStringLiteral("Rörelseenergi ="), 80);
    lbl_E = readout(cgProperties, "lbl_E", 80);
    Label5 = unitLabel(cgProperties, "Label5", QStringLiteral("J"), 184, 80);
    Label10 = captionLabel(cgProperties, "Label10", QStringLiteral("Acceleration ="), 104);
    lbl_a = readout(cgProperties, "lbl_a", 104);
    Label11 = unitLabel(cgProperties, "Label11", QStringLiteral("m/s²"), 184, 104);
    Label2 = captionLabel(cgProperties, "Label2", QStringLiteral("Höjd ="), 128);
    lbl_h = readout(cgProperties, "lbl_h", 128);
    Label6 = unitLabel(cgProperties, "Label6", QStringLiteral("m"), 184, 128);

    btnPause = new QPushButton(QStringLiteral("Paus"), pnCtrls);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnPause->setGeometry(14, 544, 75, 25);
    connect(btnPause, &QPushButton::clicked, this, &TForm1::TogglePause);

    cgPlanetSelector = new TCaptionGroup(pnCtrls);
    cgPlanetSelector->setObjectName(QStringLiteral("cgPlanetSelector"));
    cgPlanetSelector->setGeometry(16, 16, 225, 217);
    cgPlanetSelector->setCaptionText(QStringLiteral("Himlakropp"));
    lbPlanetSelector = new TListBox(cgPlanetSelector);
    lbPlanetSelector->setObjectName(QStringLiteral("lbPlanetSelector"));
    lbPlanetSelector->setGeometry(8, 32, 209, 169);
    lbPlanetSelector->setItemHeight(16);
    lbPlanetSelector->addItems(bodyNames());
    lbPlanetSelector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A row is applied when the mouse is released over the list. Calling setCurrentRow from code
    // just moves the selection, so FormCreate calls SetPlanet as well.
    connect(lbPlanetSelector, &TListBox::mouseUp, this, &TForm1::lbPlanetSelectorMouseUp);

    cgBallProperties = new TCaptionGroup(pnCtrls);
    cgBallProperties->setObjectName(QStringLiteral("cgBallProperties"));
    cgBallProperties->setGeometry(16, 424, 225, 105);
    cgBallProperties->setCaptionText(QStringLiteral("Bollens givna egenskaper"));
    Label8 = captionLabel(cgBallProperties, "Label8", QStringLiteral("Studsfaktor ="), 36);
    eK = new TIntegerEdit(cgBallProperties);
    eK->setObjectName(QStringLiteral("eK"));
    eK->setGeometry(114, 32, 49, 24);
    eK->setMin(0);
    eK->setMax(100);
    eK->setMaxLength(3);
    eK->setText(QStringLiteral("0"));
    Label12 = unitLabel(cgBallProperties, "Label12", QStringLiteral("%"), 171, 36);
    Label13 = captionLabel(cgBallProperties, "Label13", QStringLiteral("Massa ="), 76);
    e_m = new TIntegerEdit(cgBallProperties);
    e_m->setObjectName(QStringLiteral("e_m"));
    e_m->setGeometry(114, 72, 49, 24);
    e_m->setMin(0);
    // The largest mass has ten digits, matching the length limit below, and stays under the 32-bit
    // maximum of 2147483647.
    e_m->setMax(1000000000);
    e_m->setMaxLength(10);
    e_m->setText(QStringLiteral("0"));
    Label14 = unitLabel(cgBallProperties, "Label14", QStringLiteral("kg"), 171, 76);
    // Bound only now, so that the layout's "0" runs no handler.
    connect(eK, &TIntegerEdit::changed, this, &TForm1::Update_k);
    connect(eK, &TIntegerEdit::keyDown, this, &TForm1::eKKeyDown);
    connect(e_m, &TIntegerEdit::changed, this, &TForm1::Update_m);

    // Keyboard order: the pause button, the body list, the bounce factor, the mass.
    setTabOrder(btnPause, lbPlanetSelector);
    setTabOrder(lbPlanetSelector, eK);
    setTabOrder(eK, e_m);
    btnPause->setFocus();

    actDropFromHeight = CreateDropFromHeightAction(*this);
    DescribeForScreenReaders(*this);
    // Last, because it moves the background, ground, edge, credit line and panel, and all of them
    // must exist and have their sizes.
    layoutScene();
}

void TForm1::setBackgroundDirectory(const QString& directory) {
    m_backgroundDir = directory;
}

int TForm1::outerHeight() const {
    return frameGeometry().height();
}

QString TForm1::readoutText(Extended value) const {
    return QString::fromStdString(FormatReadout(value, m_separator));
}

void TForm1::readDecimalSeparator() {
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    // Keeps the rule that m_separator is never empty, so the whole and decimal parts of a readout
    // are not run together.
    m_separator = separator.empty() ? std::string(".") : separator;
}

// Runs at the end of createLayout and after each resize. The ball is left alone, since its place
// belongs to the simulation and to dragging.
void TForm1::layoutScene() {
    const int W = width();
    const int H = height();
    // The background fills the client area; floor and credit keep their left and their
    // distance to the bottom edge; the panel keeps 13 pixels to the right edge.
    img_bk->setGeometry(0, 0, W, H);
    // Whatever H is, the picture's bottom edge ends up BottomOverhang pixels below the client
    // area.
    img_gr->move(Layout::GroundLeft, H + Layout::BottomOverhang - img_gr->height());
    Image1->move(Layout::EdgeLeft, H + Layout::BottomOverhang - Image1->height());
    // With H = 606 and the height of 10 the top is 606 + 1 - 10 = 597, so the label's last pixel
    // row falls just below the visible area.
    lblCopy->move(0, H + 1 - lblCopy->height());
    // With W = 862 and the width of 257 the left edge is 862 - 13 - 257 = 592, the place
    // createLayout gives the panel.
    pnCtrls->move(W - 13 - pnCtrls->width(), 16);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutScene();
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool CanClose = true;
    // FormCloseQuery answers through the reference; setting it to false would make the event
    // ignored, which keeps the window open.
    FormCloseQuery(CanClose);
    if (CanClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Replaces the separator for texts formatted from now on. Readouts already shown keep the
        // old one until they are next written.
        readDecimalSeparator();
    }
    QWidget::changeEvent(event);
}

void TForm1::moveBall(std::int64_t left, std::int64_t top) {
    Ball->move(parkedCoordinate(left), parkedCoordinate(top));
}

// --- StepHost ---------------------------------------------------------------------------

void TForm1::SetBallTop(std::int32_t top) {
    // The step controls the height alone, so the ball keeps its current horizontal position.
    moveBall(Ball->x(), top);
}

void TForm1::SetReadout(Readout which, const std::string& text) {
    // Each Readout value needs a case that sets the label, as it is used without a test
    // afterwards. Acceleration has none because it changes with the body, and SetPlanet writes it.
    QLabel* label = nullptr;
    switch (which) {
    case Readout::Time:
        label = lbl_t;
        break;
    case Readout::Velocity:
        label = lbl_v;
        break;
    case Readout::Energy:
        label = lbl_E;
        break;
    case Readout::Height:
        label = lbl_h;
        break;
    }
    label->setText(QString::fromStdString(text));
}

bool TForm1::TimerEnabled() const {
    return Timer->isActive();
}

// --- Handlers -----------------------------------------------------------------------------

SceneGeometry TForm1::sceneGeometry() const {
    SceneGeometry scene;
    scene.ClientHeight = height();
    // Includes the title bar and frame, unlike ClientHeight; the two are equal for a frameless
    // window.
    scene.OuterHeight = outerHeight();
    scene.BallTop = Ball->y();
    scene.BallLeft = Ball->x();
    scene.BallHeight = Ball->height();
    scene.GroundLeft = img_gr->x();
    scene.GroundWidth = img_gr->width();
    return scene;
}

void TForm1::TimerTimer() {
    // A DLL loaded since the last tick (a printer or graphics driver) may have set the x87
    // unit to 53 bits.
    EnsureX87ExtendedPrecision();
    // Measured before the step and passed on to Tick unchanged, so Tick sees where the ball was
    // before SimStep moved it through SetBallTop. Tick must come after SimStep, which is given the
    // readings first.
    const SceneGeometry scene = sceneGeometry();
    StepReadings readings;
    SimStep(SimState, scene, *this, readings);
    Lesson->Tick(scene, readings);
}

// Needs the finished constructor, since SetPlanet and the field handlers use the widgets and
// Lesson.
void TForm1::FormCreate() {
    SimState.ppm = 20;
    SetPlanet(2);
    lbPlanetSelector->setCurrentRow(2);
    SimState.k = 0.81L;
    // The handlers are connected by now. If the field reports this change, Update_k arrives at the
    // value set above: 81 * 0.01 = 0.81. The two lines must be changed together, like the mass and
    // its text below.
    eK->setText(QStringLiteral("81"));
    SimState.y = 0;
    SimState.t = 0;
    SimState.v = 0;
    // Taken from the timer's own interval, so the time simulated per tick matches the time between
    // ticks. Whoever changes the interval later must set dt again.
    SimState.dt = DtFromInterval(static_cast<std::uint32_t>(Timer->interval()));
    SimState.m = 10;
    e_m->setText(QStringLiteral("10"));
    Dragging = false;
    WasRunning = false;

    const TMsgResult answer =
        Dialogs().MessageBox(QStringLiteral("Skall helskärmsläge inträdas?"), windowTitle(),
                             TMsgButtons::YesNo, TMsgIcon::None);
    if (answer == TMsgResult::Yes) {
        // Qt hides a visible window when its flags change, so it has to be shown again afterwards.
        setWindowFlag(Qt::FramelessWindowHint, true);
        // The full screen geometry, including the area of a taskbar, which availableGeometry would
        // leave out.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(0, 0);
        resize(screen.width(), screen.height());
    }

    Lesson->Start();
    // Started after the question has been answered and Lesson has started, so no tick moves the
    // ball while the dialog waits.
    Timer->start();
}

void TForm1::TogglePause() {
    if (Timer->isActive()) {
        Timer->stop();
    } else {
        Timer->start();
    }
    // Reads the timer after the switch, so the button names what the next click does: "Paus" while
    // running, "Fortsätt" while stopped. Lesson is told last and finds the new state in place.
    btnPause->setText(Timer->isActive() ? QStringLiteral("Paus") : QStringLiteral("Fortsätt"));
    Lesson->PauseToggled();
}

void TForm1::img_bkDblClick() {
    // isHidden reports the panel's own hidden flag, whereas isVisible would also be false whenever
    // the window itself is not shown.
    pnCtrls->setVisible(pnCtrls->isHidden());
}

void TForm1::FormCloseQuery(bool& CanClose) {
    CanClose = true;
}

void TForm1::SetPlanet(int index) {
    // The limit is taken from BodyGravity, but the same index is used for Bodies below, so both
    // tables must have the same length and order.
    if (index < 0 || index >= static_cast<int>(BodyGravity.size())) {
        return; // nothing is selected: nothing to apply
    }
    // Only the acceleration is replaced. Position, velocity and time stay, so a ball in flight
    // goes on from where it is under the new body's gravity.
    SimState.a = BodyGravity[static_cast<std::size_t>(index)];
    lbl_a->setText(readoutText(SimState.a));
    LoadBk(fromUtf8(Bodies[static_cast<std::size_t>(index)].Background));
    Lesson->BodyChanged(index);
}

void TForm1::LoadBk(const QString& fileName) {
    QString name = fileName;
    // A slash would be read as a directory separator. Together the two steps turn "A/B
    // (hypotetiskt).bmp" into "A-B.bmp".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QStringLiteral(" (hypotetiskt)"), Qt::CaseSensitive);
    const QString path = QDir(m_backgroundDir).filePath(name);
    // Without a matching file the picture already shown stays. An empty name yields the directory
    // itself, which isFile turns away too.
    if (!QFileInfo(path).isFile()) {
        return;
    }
    // The shown picture is replaced only once the new one has been read completely.
    img_bk->setPicture(QPixmap::fromImage(LoadPictureFile(path)));
}

void TForm1::lbPlanetSelectorMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    SetPlanet(lbPlanetSelector->ItemIndex());
}

Extended TForm1::PTM(Extended px) const {
    // The leading :: is required, because the member of the same name hides the free function
    // inside the class.
    return ::PTM(SimState, px);
}

Extended TForm1::MTP(Extended metres) const {
    return ::MTP(SimState, metres);
}

void TForm1::BallMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    Lesson->DragStarted();
    // Must be read before TogglePause stops the timer; read later it would be false, and
    // BallMouseUp would not resume the motion. Lesson hears of the drag first, so the pause that
    // follows reaches it as part of the drag.
    WasRunning = Timer->isActive();
    if (Timer->isActive()) {
        TogglePause();
    }
    Dragging = true;
    GrabPoint = {X, Y};
}

void TForm1::BallMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!Dragging) {
        return;
    }
    // X is relative to the ball. With the ball at 100, grabbed at 12 and the pointer now at 20,
    // left is 100 + 20 - 12 = 108, which puts the grabbed point back under the pointer. The sum is
    // 64 bits wide so that it cannot overflow before moveBall limits it.
    const std::int64_t left = std::int64_t{Ball->x()} + X - GrabPoint.X;
    // Only the downward movement is limited here; upwards and sideways the ball may leave the
    // window. The limit uses the outer height, not the client height.
    const std::int64_t lowest = std::int64_t{outerHeight()} - Ball->height() - GroundMargin;
    const std::int64_t top = std::min(std::int64_t{Ball->y()} + Y - GrabPoint.Y, lowest);
    PlaceBall(left, top);
}

void TForm1::PlaceBall(std::int64_t left, std::int64_t top) {
    moveBall(left, top);
    SimState.v = 0;
    // Read back from the widget and not from top, because moveBall may have limited the position.
    // Velocity and position must both be set before the readouts below, which are computed from
    // SimState.
    SimState.y = PTM(Ball->y());
    lbl_v->setText(readoutText(SimState.v));
    lbl_E->setText(readoutText(KineticEnergy(SimState)));
    lbl_h->setText(readoutText(HeightAboveGround(SimState, height(), Ball->height())));
}

void TForm1::BallMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // Cleared before the motion resumes. WasRunning makes sure that a simulation paused before the
    // drag stays paused after it, and Lesson gets the release after any restart.
    Dragging = false;
    if (WasRunning) {
        TogglePause();
    }
    Lesson->DragReleased();
}

void TForm1::Update_k() {
    if (!(fieldValue(eK) >= 0)) {
        Dialogs().MessageBox(
            QStringLiteral("Orimligt värde. Studsfaktorn måste vara mer än eller lika med 0 %."),
            windowTitle(), TMsgButtons::Ok, TMsgIcon::None);
        eK->setText(QStringLiteral("0"));
    }
    // Reads the field again, so a corrected text is what counts: a negative entry ends as 0, and
    // 81 becomes 81 * 0.01 = 0.81.
    SimState.k = fieldValue(eK) * 0.01L;
    Lesson->BounceFactorChanged();
}

void TForm1::Update_m() {
    // The field's minimum is 0, so a zero passes the field and is caught here: the message
    // appears, the text becomes 10, and 10 is what gets stored below.
    if (!(fieldValue(e_m) > 0)) {
        Dialogs().MessageBox(QStringLiteral("Orimligt värde. Massan måste vara mer än 0 kg."),
                             windowTitle(), TMsgButtons::Ok, TMsgIcon::None);
        e_m->setText(QStringLiteral("10"));
    }
    SimState.m = fieldValue(e_m);
    Lesson->MassChanged();
}

void TForm1::eKKeyDown(int key, Qt::KeyboardModifiers shift) {
    // Qt reports the main Enter key and the one on the keypad as different keys. Ctrl and Alt must
    // both be held, and further modifiers such as Shift do not matter.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter || !shift.testFlag(Qt::ControlModifier) || !shift.testFlag(Qt::AltModifier)) {
        return;
    }
    const QString answer =
        Dialogs().InputBox(windowTitle(), QStringLiteral("Ange antalet bildpunkter per meter:"),
                           QString::number(SimState.ppm));
    const int value = StrToInt(answer);
    // Below 1 the conversions divide by zero or turn the scene upside down, and a very large
    // scale sends the ball's pixel positions beyond any screen.
    if (value < 1 || value > MaxPpm) {
        Dialogs().MessageBox(QStringLiteral("Orimligt värde. Skalan måste vara mellan 1 och %1 "
                                            "bildpunkter per meter.")
                                 .arg(MaxPpm),
                             windowTitle(), TMsgButtons::Ok, TMsgIcon::None);
        // The old scale stays in force and Lesson is not told. Both limits are themselves
        // accepted: 1 and 100000 pass, 0 and 100001 end here.
        return;
    }
    SimState.ppm = value;
    Lesson->ScaleChanged();
}
