#include "MainWindow.h"

#include "Application.h"
#include "ColourOf.h"
#include "Dialogs.h"
#include "DropFromHeight.h"
#include "EnergyBarsView.h"
#include "Exceptions.h"
#include "Fonts.h"
#include "IntConvert.h"
#include "IntegerEdit.h"
#include "Layout.h"
#include "LessonActions.h"
#include "LessonTools.h"
#include "Locale.h"
#include "PanelRows.h"
#include "PictureFile.h"
#include "Pictures.h"
#include "ReadAloudCommand.h"
#include "ReadoutLabel.h"
#include "ReplayActions.h"
#include "SceneAccessibility.h"
#include "Setup.h"
#include "ShareWindow.h"
#include "SidePanel.h"
#include "StateProbe.h"
#include "StdControls.h"
#include "TempoActions.h"
#include "TextOf.h"
#include "WindowPlace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// The pictures live in a library; naming their resources here keeps the linker from
// dropping them.
static void initPictures() {
    Q_INIT_RESOURCE(tyngdlek);
}

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString& caption() {
    static const QString text = qText(texts::Text::ProgramName);
    return text;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), m_model(m_state), m_probe(StateProbe::FromEnvironment()) {
    initPictures();
    setObjectName(QStringLiteral("mainWindow"));
    m_backgroundDir = QCoreApplication::applicationDirPath();
    m_model.setDecimalSeparator(SystemDecimalSeparator().toStdString());
    createScene();
    m_model.setListener(this);
    lessonTools = new TLessonTools(this, panel, ball, m_model);
    // Placing the ball from the keyboard belongs with what the scene offers.
    lessonTools->addSceneAction(dropFromHeightAction);
    tempoActions =
        new TTempoActions(this, ball, *lessonTools->actions(), m_model, [this] { measureScene(); });
    connect(lessonTools->actions()->actOpenSetup, &QAction::triggered, this,
            &MainWindow::openSetupFile);
    readAloud = new TReadAloudCommand(this, m_model, lessonTools->actions()->actReadAloud,
                                      lessonTools->actions()->actStopReading);
    replayActions = new TReplayActions(this, *lessonTools, tempoActions->actStep, m_model,
                                       [this] { measureScene(); });
    energyBars = new TEnergyBars(this, ball, *lessonTools->actions(), m_model);
}

MainWindow::~MainWindow() {
    m_model.setListener(nullptr);
}

void MainWindow::createScene() {
    setWindowTitle(caption());
    setFont(LayoutFont(11));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    resize(Layout::ClientWidth, Layout::ClientHeight);
    // Placed now by its size alone, and again once the window system has put its frame around
    // it (see event()).
    placeOnScreen();
    m_placeWhenFramed = true;

    tickTimer = new QTimer(this);
    tickTimer->setObjectName(QStringLiteral("tickTimer"));
    tickTimer->setInterval(static_cast<int>(Layout::TimerIntervalMs));
    tickTimer->setTimerType(Qt::PreciseTimer);
    connect(tickTimer, &QTimer::timeout, this, &MainWindow::onTick);

    // The scene, from the bottom of the drawing order up; later siblings are drawn on top and
    // receive the mouse first. The pieces that follow the window's size (background, ground,
    // edge, credit, panel) are placed by layoutScene at the end.
    background = new TImage(this);
    background->setObjectName(QStringLiteral("background"));
    connect(background, &TImage::doubleClicked, this, &MainWindow::togglePanel);

    ground = new TImage(this);
    ground->setObjectName(QStringLiteral("ground"));
    ground->setAutoSize(true);
    ground->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/ground.bmp")));
    connect(ground, &TImage::doubleClicked, this, &MainWindow::togglePanel);

    ball = new TImage(this);
    ball->setObjectName(QStringLiteral("ball"));
    ball->setAutoSize(true);
    ball->move(m_model.ballLeft(), m_model.ballTop());
    ball->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/ball.bmp")));
    ball->setCursor(Qt::SizeAllCursor);
    ball->setMouseTracking(true);
    ball->setLeftButtonCapturesOnly(true);
    ball->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(ball, &TImage::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                measureScene();
                m_model.grabBall(x, y);
            });
    connect(ball, &TImage::mouseMove, this, [this](Qt::KeyboardModifiers, int x, int y) {
        measureScene();
        m_model.dragBall(x, y);
    });
    connect(ball, &TImage::mouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        measureScene();
        m_model.releaseBall();
    });

    groundEdge = new TImage(this);
    groundEdge->setObjectName(QStringLiteral("groundEdge"));
    groundEdge->setAutoSize(true);
    groundEdge->setPicture(LoadTransparentPicture(QStringLiteral(":/pictures/edge.bmp")));
    connect(groundEdge, &TImage::doubleClicked, this, &MainWindow::togglePanel);

    creditLine = new QLabel(this);
    creditLine->setObjectName(QStringLiteral("creditLine"));
    creditLine->setFont(LayoutFont(8));
    {
        // White letters, on a half-dark veil over the ground's light tiles so that they stand
        // out from them as any text must (4.5:1); the line keeps its place and size.
        QPalette white = creditLine->palette();
        white.setColor(QPalette::WindowText, qColour(presentation::CreditText));
        white.setColor(QPalette::Window, qColour(presentation::CreditVeil));
        creditLine->setPalette(white);
        creditLine->setAutoFillBackground(true);
    }
    creditLine->setText(qText(texts::Text::CreditLine));
    creditLine->setGeometry(
        0, Layout::ClientHeight + Layout::CreditBottomOverhang - Layout::CreditHeight,
        QFontMetrics(creditLine->font()).horizontalAdvance(creditLine->text()),
        Layout::CreditHeight);

    panel = new TSidePanel(this);
    panel->move(Layout::ClientWidth - presentation::PanelLayout::RightMargin - panel->width(),
                presentation::PanelLayout::Top);
    connect(panel->pauseButton, &QPushButton::clicked, this, &MainWindow::togglePause);
    connect(panel->bodyList, &TListBox::mouseUp, this, &MainWindow::chooseListedBody);
    connect(panel->bodyList, &TListBox::entryApplied, this, &MainWindow::chooseListedBody);
    // Bound only now, so that the layout's "0" runs no handler.
    connect(panel->bounceField, &TIntegerEdit::changed, this, &MainWindow::bounceFieldChanged);
    connect(panel->bounceField, &TIntegerEdit::keyDown, this, &MainWindow::bounceFieldKeyDown);
    connect(panel->massField, &TIntegerEdit::changed, this, &MainWindow::massFieldChanged);
    panel->pauseButton->setFocus();

    dropFromHeightAction = CreateDropFromHeightAction(*this);
    DescribeSceneForScreenReaders(*this);
    layoutScene();
}

void MainWindow::setBackgroundDirectory(const QString& directory) {
    m_backgroundDir = directory;
}

int MainWindow::outerHeight() const {
    return frameGeometry().height();
}

QString MainWindow::readoutText(Extended value) const {
    return QString::fromStdString(FormatReadout(value, m_model.decimalSeparator()));
}

void MainWindow::layoutScene() {
    const int W = width();
    const int H = height();
    // The background fills the client area; floor and credit keep their left and their
    // distance to the bottom edge; the panel keeps 13 pixels to the right edge.
    background->setGeometry(0, 0, W, H);
    ground->move(Layout::GroundLeft, H + Layout::BottomOverhang - ground->height());
    groundEdge->move(Layout::EdgeLeft, H + Layout::BottomOverhang - groundEdge->height());
    creditLine->move(0, H + Layout::CreditBottomOverhang - creditLine->height());
    panel->move(W - presentation::PanelLayout::RightMargin - panel->width(),
                presentation::PanelLayout::Top);
}

void MainWindow::measureScene() {
    model::SceneMetrics metrics;
    metrics.clientHeight = height();
    metrics.outerHeight = outerHeight();
    metrics.groundLeft = ground->x();
    metrics.groundWidth = ground->width();
    metrics.ballHeight = ball->height();
    m_model.setScene(metrics);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutScene();
}

void MainWindow::placeOnScreen() {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return;
    }
    move(PlaceMainWindow(shownOn->availableGeometry(),
                         shownOn->geometry().topLeft() + DesignedWindowPlace,
                         frameGeometry().size()));
}

bool MainWindow::event(QEvent* event) {
    // The frame's size is known only once the window is shown with it, which the window system
    // tells with a move; placed then, once, before the user can have moved it.
    if (event->type() == QEvent::Move && m_placeWhenFramed && frameGeometry().size() != size()) {
        m_placeWhenFramed = false;
        placeOnScreen();
    }
    // A modal dialog over the window, or another window taking the focus, keeps the mouse
    // from the ball: a drag ends there as a release would, instead of going on afterwards
    // with no button held.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate) {
        measureScene();
        m_model.endDrag();
    }
    return QWidget::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        m_model.setDecimalSeparator(SystemDecimalSeparator().toStdString());
    }
    QWidget::changeEvent(event);
}

// --- The model's news ---------------------------------------------------------------------

void MainWindow::ballMoved() {
    if (ball->x() != m_model.ballLeft() || ball->y() != m_model.ballTop()) {
        ball->move(m_model.ballLeft(), m_model.ballTop());
    }
    reportState();
}

void MainWindow::readoutsChanged(unsigned which) {
    // Bit i is the model's reading i (time, velocity, kinetic energy, height).
    for (std::size_t i = 0; i < 4; ++i) {
        if (which & (1u << i)) {
            panel->readout(static_cast<presentation::Reading>(i))
                ->setText(QString::fromStdString(m_model.readoutText(i)));
        }
    }
    reportState();
    showReplayState();
}

void MainWindow::runningChanged() {
    if (m_model.running() != tickTimer->isActive()) {
        if (m_model.running()) {
            tickTimer->start();
        } else {
            tickTimer->stop();
        }
    }
    panel->setRunning(m_model.running());
    showReplayState();
    if (tempoActions) {
        tempoActions->showRunning();
    }
    if (readAloud) {
        readAloud->modelChanged();
    }
}

void MainWindow::tempoChanged() {
    // The same 10 ms step, fewer ticks a second of wall time.
    tickTimer->setInterval(static_cast<int>(m_model.tickIntervalMs()));
    if (tempoActions) {
        tempoActions->showTempo();
    }
}

void MainWindow::showReplayState() {
    if (replayActions) {
        replayActions->showState();
    }
    if (energyBars) {
        energyBars->modelChanged();
    }
}

void MainWindow::replayChanged() {
    showReplayState();
    // "Fortsätt härifrån" goes on with the body, bounce factor and mass of the tick shown.
    if (!m_model.replaying() &&
        (panel->bodyList->currentRow() != m_model.body() ||
         panel->bounceField->text() != QString::number(m_model.bouncePercent()) ||
         panel->massField->text() != QString::number(m_model.massKg()))) {
        showSetupSettings();
    }
}

void MainWindow::settingsChanged() {
    panel->readout(presentation::Reading::Acceleration)
        ->setText(QString::fromStdString(
            presentation::ReadingText(m_model, presentation::Reading::Acceleration)));
    if (readAloud) {
        readAloud->modelChanged();
    }
    reportState();
}

void MainWindow::reportState() {
    if (m_probe) {
        m_probe->write(m_state);
    }
}

// --- Commands -----------------------------------------------------------------------------

void MainWindow::onTick() {
    measureScene();
    m_model.tick();
}

void MainWindow::startUp() {
    measureScene();
    m_model.applyStartScaleAndBody();
    m_model.applyStartMotion();
    // A set-up's settings replace the start's; its height waits for the scene's final size.
    const setup::ReadSetup link = setup::ReadSetupText(m_startSetup.toStdString());
    setup::Setup settings = link.setup;
    settings.height.reset();
    std::vector<std::string> refused = setup::ApplySetup(m_model, settings);
    loadBackground(fromUtf8(Bodies[static_cast<std::size_t>(m_model.body())].Background));
    panel->bodyList->setCurrentRow(m_model.body());
    showSetupSettings();

    const TMsgResult answer =
        link.setup.fullScreen
            ? (*link.setup.fullScreen ? TMsgResult::Yes : TMsgResult::No)
            : Dialogs().message(qText(texts::Text::FullScreenQuestion), windowTitle(),
                                TMsgButtons::YesNo, TMsgIcon::None);
    if (answer == TMsgResult::Yes) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        m_placeWhenFramed = false;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(0, 0);
        resize(screen.width(), screen.height());
    }

    measureScene();
    if (link.setup.height) {
        setup::Setup height;
        height.height = link.setup.height;
        const std::vector<std::string> more = setup::ApplySetup(m_model, height);
        refused.insert(refused.end(), more.begin(), more.end());
    }
    const std::string message = setup::SetupMessage(link, refused);
    if (!message.empty()) {
        Dialogs().message(QString::fromStdString(message), windowTitle(), TMsgButtons::Ok,
                          TMsgIcon::Warning);
    }
    m_model.start();
    if (link.setup.paused) {
        m_model.togglePause();
    }
    if (link.setup.diagram) {
        lessonTools->OpenDiagram();
    }
}

void MainWindow::showSetupSettings() {
    if (m_model.body() != panel->bodyList->currentRow()) {
        panel->bodyList->setCurrentRow(m_model.body());
        loadBackground(fromUtf8(Bodies[static_cast<std::size_t>(m_model.body())].Background));
    }
    panel->bounceField->setText(QString::number(m_model.bouncePercent()));
    panel->massField->setText(QString::number(m_model.massKg()));
}

void MainWindow::applySetup(const QString& text) {
    measureScene();
    const setup::ReadSetup link = setup::ReadSetupText(text.toStdString());
    const std::vector<std::string> refused = setup::ApplySetup(m_model, link.setup);
    showSetupSettings();
    ballMoved();
    const std::string message = setup::SetupMessage(link, refused);
    if (!message.empty()) {
        Dialogs().message(QString::fromStdString(message), windowTitle(), TMsgButtons::Ok,
                          TMsgIcon::Warning);
    }
    if (link.setup.paused && m_model.running()) {
        togglePause();
    }
    if (link.setup.diagram) {
        lessonTools->OpenDiagram();
    }
}

void MainWindow::openSetupFile() {
    const QString path = Dialogs().OpenFile(
        qText(texts::Text::OpenSetupTitle),
        QFileInfo(SuggestedSavePath(qText(texts::Text::SetupFileName), false)).absolutePath(),
        {qText(texts::Text::SetupFilter), qText(texts::Text::AllFilesFilter)});
    if (path.isEmpty()) {
        return;
    }
    QString error;
    const QString text = ReadSetupFile(path, &error);
    if (!error.isEmpty()) {
        Dialogs().message(error, windowTitle(), TMsgButtons::Ok, TMsgIcon::Error);
        return;
    }
    applySetup(text);
}

void MainWindow::togglePause() {
    measureScene();
    m_model.togglePause();
}

void MainWindow::togglePanel() {
    panel->setVisible(panel->isHidden());
}

void MainWindow::loadBackground(const QString& fileName) {
    QString name = fileName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QStringLiteral(" (hypotetiskt)"), Qt::CaseSensitive);
    const QString path = QDir(m_backgroundDir).filePath(name);
    const QFileInfo file(path);
    if (!file.isFile()) {
        return;
    }
    QString reason;
    try {
        // The shown picture is replaced only once the new one has been read completely.
        background->setPicture(QPixmap::fromImage(LoadPictureFile(path)));
        m_refusedPictures.remove(path);
        return;
    } catch (const EPictureTooLarge& tooLarge) {
        reason = QString::fromUtf8(tooLarge.what());
    } catch (const EInvalidGraphic& invalid) {
        reason = QString::fromUtf8(invalid.what());
    }
    // A picture is optional: one that cannot be shown is passed over like a missing one, and
    // said once, not each time its body is chosen again, until the file is changed.
    const QString version =
        QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
    if (m_refusedPictures.value(path) == version) {
        return;
    }
    m_refusedPictures.insert(path, version);
    Dialogs().message(
        qText(texts::Text::BackgroundNotShown).arg(QDir::toNativeSeparators(path), reason),
        windowTitle(), TMsgButtons::Ok, TMsgIcon::Warning);
}

void MainWindow::chooseListedBody() {
    chooseBody(panel->bodyList->selectedRow());
}

void MainWindow::chooseBody(int index) {
    if (index < 0 || index >= static_cast<int>(Bodies.size())) {
        return; // nothing is selected: nothing to apply
    }
    measureScene();
    m_model.chooseBody(index);
    // Looked for again even for the same body: a teacher may just have put the picture there.
    loadBackground(fromUtf8(Bodies[static_cast<std::size_t>(index)].Background));
}

void MainWindow::showSettingAnswer(const model::SettingAnswer& answer, TIntegerEdit* field) {
    if (!answer.message.empty()) {
        Dialogs().message(QString::fromStdString(answer.message), windowTitle(), TMsgButtons::Ok,
                          TMsgIcon::None);
    }
    if (field && !answer.fieldText.empty()) {
        field->setText(QString::fromStdString(answer.fieldText));
    }
}

void MainWindow::bounceFieldChanged() {
    measureScene();
    // The field reports only a settled text, always a whole number.
    if (const std::optional<std::int32_t> percent = ReadInteger(panel->bounceField->text())) {
        showSettingAnswer(m_model.setBouncePercent(*percent), panel->bounceField);
    }
}

void MainWindow::massFieldChanged() {
    measureScene();
    if (const std::optional<std::int32_t> kg = ReadInteger(panel->massField->text())) {
        showSettingAnswer(m_model.setMass(*kg), panel->massField);
    }
}

void MainWindow::bounceFieldKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::AltModifier)) {
        askForScale();
    }
}

void MainWindow::askForScale() {
    // Cancel keeps the scale as it is.
    const QString current = QString::number(m_model.scalePpm());
    const QString answer = Dialogs()
                               .getText(windowTitle(), qText(texts::Text::ScalePrompt), current)
                               .value_or(current);
    const std::optional<std::int32_t> ppm = ReadInteger(answer);
    if (!ppm) {
        TApplication::ShowException(NotAnIntegerText(answer));
        return;
    }
    measureScene();
    showSettingAnswer(m_model.setScale(*ppm), nullptr);
}
