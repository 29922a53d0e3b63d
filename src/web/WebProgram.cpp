// The browser page's way into the program: the model of the running program, its recording
// and exports, the field rules and the layout numbers, handed to JavaScript through embind.
// The page draws and listens; everything a pupil can see change is decided here, by the same
// C++ the desktop window runs, in the same 80-bit arithmetic (the software type in
// WebAssembly).
#include "About.h"
#include "Bodies.h"
#include "Colours.h"
#include "DiagramPace.h"
#include "DiagramView.h"
#include "EnergyBars.h"
#include "IntegerField.h"
#include "Layout.h"
#include "MeasurementTable.h"
#include "PanelLayout.h"
#include "PanelRows.h"
#include "ProgramModel.h"
#include "QrCode.h"
#include "ReadAloud.h"
#include "Recording.h"
#include "Setup.h"
#include "Spoken.h"
#include "Texts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using emscripten::val;

namespace {

class WebProgram {
public:
    WebProgram() : program_(state_) {}

    // The scene's client size: the designed window, or the screen after "Ja" to full screen
    // (which has no frame, so the outer height is the client height).
    void setScene(std::int32_t clientHeight, std::int32_t outerHeight) {
        model::SceneMetrics metrics;
        metrics.clientHeight = clientHeight;
        metrics.outerHeight = outerHeight;
        program_.setScene(metrics);
    }
    void setDecimalSeparator(const std::string& separator) {
        program_.setDecimalSeparator(separator);
    }
    void applyStartSettings() { program_.applyStartSettings(); }
    void start() { program_.start(); }
    bool started() const { return program_.started(); }

    // Up to n ticks; stops early once time stands still (paused, or the ball fell out).
    // Returns how many ran.
    int tick(int n) {
        int done = 0;
        while (done < n && program_.tick()) {
            ++done;
        }
        return done;
    }
    bool running() const { return program_.running(); }
    void togglePause() { program_.togglePause(); }
    // "Steg framåt": one tick while paused; false when none ran.
    bool step() { return program_.step(); }
    // What a step says once it has run: the readings, each with its zero before the separator.
    std::string stepAnnouncement() const {
        return presentation::StepAnnouncement(program_.readoutTexts());
    }
    // The tempo by its index in layout().tempos; an index outside it changes nothing.
    void setTempo(int index) {
        if (index >= 0 && index < static_cast<int>(model::Tempos.size())) {
            program_.setTempo(static_cast<model::Tempo>(index));
        }
    }
    int tempo() const { return static_cast<int>(program_.tempo()); }
    std::int32_t ticksPerSecond() const { return program_.ticksPerSecond(); }
    void beginQuestion() { program_.beginQuestion(); }
    void endQuestion() { program_.endQuestion(); }

    std::int32_t ballLeft() const { return program_.ballLeft(); }
    std::int32_t ballTop() const { return program_.ballTop(); }
    void grabBall(std::int32_t x, std::int32_t y) { program_.grabBall(x, y); }
    void dragBall(std::int32_t x, std::int32_t y) { program_.dragBall(x, y); }
    void releaseBall() { program_.releaseBall(); }
    void endDrag() { program_.endDrag(); }
    bool dragging() const { return program_.dragging(); }

    val dropFromHeight(const std::string& typed) {
        const model::DropAnswer answer = program_.dropFromHeight(typed);
        val out = val::object();
        out.set("dropped", answer.dropped);
        out.set("message", answer.message);
        return out;
    }

    // A lesson's set-up from the page's address (its query): read once at the start. Returns
    // what the page itself does with it: { fullScreen: true, false or null (ask), paused,
    // diagram }.
    val readSetup(const std::string& query) {
        link_ = setup::ReadSetupText(query);
        refused_.clear();
        val out = val::object();
        out.set("fullScreen", link_.setup.fullScreen ? val(*link_.setup.fullScreen) : val::null());
        out.set("paused", link_.setup.paused);
        out.set("diagram", link_.setup.diagram);
        return out;
    }
    // The set-up's settings but its height, before the start question.
    void applySetupSettings() {
        setup::Setup settings = link_.setup;
        settings.height.reset();
        refused_ = setup::ApplySetup(program_, settings);
    }
    // The set-up's height, once the scene has its final size; returns the one message to show
    // for all that the set-up could not set ("" when everything was taken).
    std::string applySetupHeight() {
        if (link_.setup.height) {
            setup::Setup height;
            height.height = link_.setup.height;
            const std::vector<std::string> more = setup::ApplySetup(program_, height);
            refused_.insert(refused_.end(), more.begin(), more.end());
        }
        return setup::SetupMessage(link_, refused_);
    }

    // The program's set-up as it stands, as a link's query ("Dela uppställning…").
    std::string currentSetupQuery() const {
        return setup::SetupQuery(setup::CurrentSetup(program_));
    }

    int body() const { return program_.body(); }
    void chooseBody(int index) { program_.chooseBody(index); }
    val setBouncePercent(double percent) {
        return answer(program_.setBouncePercent(static_cast<std::int64_t>(percent)));
    }
    val setMass(double kg) { return answer(program_.setMass(static_cast<std::int64_t>(kg))); }
    val setScale(double ppm) { return answer(program_.setScale(static_cast<std::int64_t>(ppm))); }
    std::int32_t scalePpm() const { return program_.scalePpm(); }
    int bouncePercent() const { return program_.bouncePercent(); }
    std::int32_t massKg() const { return program_.massKg(); }

    // Time, velocity, kinetic energy, height and acceleration, as the panel shows them.
    val readoutTexts() const {
        val out = val::array();
        const std::array<std::string, 4> texts = program_.readoutTexts();
        for (const std::string& text : texts) {
            out.call<void>("push", text);
        }
        out.call<void>("push", program_.accelerationText());
        return out;
    }

    // "Läs upp": turns reading aloud on and gives the readings to say now.
    std::string readAloudNow() { return readAloud_.readNow(program_); }
    // "Sluta läsa upp".
    void stopReadingAloud() { readAloud_.stop(); }
    bool readingAloud() const { return readAloud_.on(); }
    // While reading aloud is on: the pause state and the body, once when they change.
    std::string readAloudChanges() { return readAloud_.changes(program_); }

    // "Spara mätvärden…": csv = the CSV (with a point, as tyngdlek-sim writes it), otherwise
    // the tab-separated text for a spreadsheet with the page's decimal separator.
    std::string measurements(bool csv) const {
        lesson::ExportOptions options;
        options.format = csv ? lesson::TableFormat::Csv : lesson::TableFormat::Tab;
        options.decimalSeparator = csv ? std::string(".") : program_.decimalSeparator();
        return lesson::MeasurementsText(program_.recording(), options);
    }
    std::string bounceLogText() const {
        lesson::ExportOptions options;
        options.format = lesson::TableFormat::Tab;
        options.decimalSeparator = program_.decimalSeparator();
        return lesson::BounceLogText(program_.recording(), options);
    }
    void clearRecording() { program_.recording().clear(); }

    // The bounce log as the desktop's table shows it: the rows of the current series, each an
    // array of its cells' texts, and the column headings as the array's `headings`.
    val bounceRows() const {
        const std::string& separator = program_.decimalSeparator();
        val rows = val::array();
        const lesson::Recording& recording = program_.recording();
        for (std::size_t r = 0; r < recording.series().rows.size(); ++r) {
            rows.call<void>("push",
                            strings(presentation::BounceLogTableCells(recording, r, separator)));
        }
        rows.set("headings", strings(presentation::BounceLogTableHeadings()));
        rows.set("head", presentation::BounceLogHeadText(recording, separator));
        return rows;
    }

    // The recording for the diagram.
    double recordedCount() const { return static_cast<double>(program_.recording().size()); }
    double firstRecordedTick() const {
        return static_cast<double>(program_.recording().firstTick());
    }
    double recordingRevision() const {
        return static_cast<double>(program_.recording().revision());
    }
    // The plotted values of the kept ticks from index `first` on, at most `count` of them,
    // six doubles a tick (t, h, v, kinetic, potential and total energy); a view of this object's
    // buffer, valid until the next call.
    val plotValues(double first, double count) {
        const lesson::Recording& recording = program_.recording();
        const std::size_t from = static_cast<std::size_t>(first);
        const std::size_t to = std::min(recording.size(), from + static_cast<std::size_t>(count));
        plot_.clear();
        for (std::size_t i = from; i < to; ++i) {
            const lesson::PlotValues v = recording.plotValues(i);
            plot_.insert(plot_.end(), {v.t, v.h, v.v, v.eKin, v.ePot, v.eTotal});
        }
        return val(emscripten::typed_memory_view(plot_.size(), plot_.data()));
    }
    // Indices of the kept ticks that are bounces of the bounce log.
    val bounceMarks() const {
        val out = val::array();
        for (const std::size_t index : program_.recording().bounceMarks()) {
            out.call<void>("push", static_cast<double>(index));
        }
        return out;
    }
    // Where the body changed: [first index, one past last, body index] per stretch.
    val bodySegments() const {
        val out = val::array();
        for (const lesson::BodySegment& segment : program_.recording().bodySegments()) {
            val entry = val::array();
            entry.call<void>("push", static_cast<double>(segment.first));
            entry.call<void>("push", static_cast<double>(segment.last));
            entry.call<void>("push", segment.body);
            out.call<void>("push", entry);
        }
        return out;
    }

    // --- The diagram view (src/presentation/DiagramView.h): what the page's canvas draws --

    // The colours, lines and texts of the charts, the read-out's parts, the descriptions for a
    // reader and the bounce log's texts. A chart's quantities name their column in
    // plotValues(): 0 is the time, 1 to 5 the quantities in their order.
    val diagramView() const {
        namespace V = presentation;
        using texts::Text;
        val view = val::object();
        val colours = val::array();
        for (const V::Rgb& colour : V::BodyColours) {
            colours.call<void>("push", rgb(colour));
        }
        view.set("bodyColours", colours);
        val marks = val::object();
        marks.set("fill", rgb(V::BounceMarkFill));
        marks.set("edge", rgb(V::BounceMarkEdge));
        marks.set("diameter", V::BounceMarkDiameter);
        view.set("bounceMarks", marks);
        val cursor = val::object();
        cursor.set("colour", rgb(V::CursorColour));
        cursor.set("dashes", numbers(V::CursorDashes()));
        view.set("cursor", cursor);
        view.set("curveWidth", V::CurveWidth);
        val charts = val::array();
        for (std::size_t c = 0; c < V::ChartCount; ++c) {
            const auto chart = static_cast<V::Chart>(c);
            val entry = val::object();
            entry.set("title", std::string(V::ChartTitle(chart)));
            val quantities = val::array();
            for (const V::Quantity quantity : V::QuantitiesOf(chart)) {
                val line = val::object();
                line.set("column", static_cast<int>(quantity) + 1);
                line.set("name", std::string(V::QuantityName(quantity)));
                line.set("dashes", numbers(V::DashPattern(quantity)));
                quantities.call<void>("push", line);
            }
            entry.set("quantities", quantities);
            entry.set("marks", chart == V::Chart::Height);
            charts.call<void>("push", entry);
        }
        view.set("charts", charts);
        view.set("timeAxis", std::string(V::TimeAxisTitle()));
        view.set("bounceMark", std::string(V::BounceMarkName()));
        val parts = val::array();
        for (std::size_t k = 0; k < V::PointerReadoutParts.size(); ++k) {
            val part = val::object();
            part.set("text", text(V::PointerReadoutParts[k].text));
            part.set("column", static_cast<int>(k));
            part.set("decimals", V::PointerReadoutParts[k].decimals);
            parts.call<void>("push", part);
        }
        val readout = val::object();
        readout.set("parts", parts);
        readout.set("gap", std::string(V::ReadoutGap));
        readout.set("hint", text(Text::DiagramPointerHint));
        view.set("readout", readout);
        val reader = val::object();
        reader.set("name", text(Text::DiagramChartsName));
        reader.set("description", text(Text::DiagramChartsDescription));
        reader.set("noValues", text(Text::DiagramNoValues));
        reader.set("latest", text(Text::DiagramLatestValues));
        reader.set("latestDecimals", numbers(V::LatestValuesDecimals));
        reader.set("oneBounce", text(Text::DiagramOneBounce));
        reader.set("bounces", text(Text::DiagramBounces));
        reader.set("valuesAt", text(Text::DiagramValuesAt));
        reader.set("valuesAtDecimals", numbers(V::ValuesAtDecimals));
        view.set("reader", reader);
        view.set("followTip", V::FollowTip());
        val log = val::object();
        log.set("caption", text(Text::BounceLogCaption));
        log.set("headings", strings(V::BounceLogHeadings()));
        log.set("copyButton", text(Text::BounceLogCopyButton));
        log.set("copied", text(Text::BounceLogCopied));
        view.set("bounceLog", log);
        return view;
    }
    // The time of the kept tick nearest t, s (of two equally near, the later); NaN when
    // nothing is kept.
    double nearestTickTime(double t) const {
        const lesson::Recording& recording = program_.recording();
        const std::size_t index = presentation::NearestTick(recording, t);
        return index < recording.size() ? static_cast<double>(recording.tick(index).t)
                                        : std::numeric_limits<double>::quiet_NaN();
    }
    // The stretch of time a view shows, [from, to] in s, for a recording whose first and last
    // kept ticks are at `first` and `last`: following the run, or the whole recording; either
    // view of nothing recorded for first > last.
    val diagramRange(bool follow, double first, double last) const {
        const presentation::TimeRange range = first > last ? presentation::EmptyRange()
                                              : follow     ? presentation::FollowRange(first, last)
                                                           : presentation::WholeRange(first, last);
        val out = val::array();
        out.call<void>("push", range.from);
        out.call<void>("push", range.to);
        return out;
    }
    // Replay while paused (ProgramModel.h): "Steg bakåt", the time line, "Fortsätt härifrån".
    bool stepBack() { return program_.stepBack(); }
    bool showRecordedTick(double index) {
        return index >= 0 && program_.showRecordedTick(static_cast<std::size_t>(index));
    }
    void showPresent() { program_.showPresent(); }
    bool replaying() const { return program_.replaying(); }
    // The index shown, or -1 for the present.
    double replayIndex() const {
        return program_.replaying() ? static_cast<double>(program_.replayIndex()) : -1;
    }
    // Changes when "Fortsätt härifrån" dropped recorded ticks (Recording::cuts).
    double recordingCuts() const { return static_cast<double>(program_.recording().cuts()); }
    double ticksAfterShown() const { return static_cast<double>(program_.ticksAfterShown()); }
    bool continueFromShown() { return program_.continueFromShown(); }
    // The recorded tick at index: { tick, time } (the time as the panel writes it).
    val recordedTick(double index) const {
        const lesson::Recording& recording = program_.recording();
        val out = val::object();
        if (index < 0 || static_cast<std::size_t>(index) >= recording.size()) {
            return val::null();
        }
        const lesson::TickRecord tick = recording.tick(static_cast<std::size_t>(index));
        out.set("tick", static_cast<double>(tick.tick));
        out.set("time", FormatReadout(tick.t, program_.decimalSeparator()));
        out.set("t", static_cast<double>(tick.t));
        return out;
    }
    // The energy bars at the tick shown: [{ label, value, fraction, colour }] in drawing order.
    val energyBars() {
        val out = val::array();
        for (const presentation::EnergyBarLook& look :
             presentation::EnergyBarLooks(energy_.update(program_), program_.decimalSeparator())) {
            val bar = val::object();
            bar.set("label", look.label);
            bar.set("value", look.value);
            bar.set("fraction", look.fraction);
            bar.set("colour", static_cast<double>(look.colour));
            out.call<void>("push", bar);
        }
        return out;
    }

private:
    static val rgb(const presentation::Rgb& colour) {
        val out = val::object();
        out.set("r", colour.r);
        out.set("g", colour.g);
        out.set("b", colour.b);
        return out;
    }
    static val text(texts::Text name) { return val(std::string(texts::Swedish(name))); }
    template <class Numbers> static val numbers(const Numbers& values) {
        val out = val::array();
        for (const auto value : values) {
            out.call<void>("push", static_cast<double>(value));
        }
        return out;
    }
    static val strings(const std::vector<std::string>& values) {
        val out = val::array();
        for (const std::string& value : values) {
            out.call<void>("push", value);
        }
        return out;
    }

    static val answer(const model::SettingAnswer& answer) {
        val out = val::object();
        out.set("refused", answer.refused);
        out.set("message", answer.message);
        out.set("fieldText", answer.fieldText);
        return out;
    }

    TSimState state_;
    model::ProgramModel program_;
    std::vector<double> plot_;
    presentation::EnergyAccount energy_;
    setup::ReadSetup link_;
    std::vector<std::string> refused_;
    speech::ReadAloud readAloud_;
};

// A text's QR code: { size, dark } with dark a string of '1' and '0', row by row; size 0 when
// the text does not fit a code.
val qrCode(const std::string& text) {
    const share::QrCode code = share::QrCodeOf(text);
    std::string dark(code.dark.size(), '0');
    for (std::size_t i = 0; i < code.dark.size(); ++i) {
        if (code.dark[i]) {
            dark[i] = '1';
        }
    }
    val out = val::object();
    out.set("size", code.size);
    out.set("quietZone", share::QuietZone);
    out.set("dark", dark);
    return out;
}

// The catalogue of the program's texts, { name: text }, for the page to show and say.
val textCatalogue() {
    val out = val::object();
    for (const texts::Entry& entry : texts::Catalogue) {
        out.set(std::string(entry.name), std::string(entry.swedish));
    }
    return out;
}

// The colours the page shares with the window, { name: CSS colour }, for custom properties
// --name.
val colours() {
    val out = val::object();
    for (const presentation::NamedColour& named : presentation::PageColours) {
        out.set(std::string(named.name), presentation::CssColour(named.colour));
    }
    return out;
}

// What "Om Tyngdlek" says of the program itself: the version, the licence and the source.
std::string aboutPage() {
    return presentation::AboutLines(presentation::AboutFor::Page,
                                    presentation::BuiltSourceAddress());
}

val box(const presentation::Box& b) {
    val out = val::object();
    out.set("left", b.left);
    out.set("top", b.top);
    out.set("width", b.width);
    out.set("height", b.height);
    return out;
}

// The numbers the page lays itself out with, from the tables the window uses.
val layout() {
    val out = val::object();
    out.set("clientWidth", Layout::ClientWidth);
    out.set("clientHeight", Layout::ClientHeight);
    out.set("outerHeight", Layout::OuterHeight);
    out.set("ballLeft", Layout::BallLeft);
    out.set("ballTop", Layout::BallTop);
    out.set("ballSize", Layout::BallSize);
    out.set("groundLeft", Layout::GroundLeft);
    out.set("groundWidth", Layout::GroundWidth);
    out.set("edgeLeft", Layout::EdgeLeft);
    out.set("bottomOverhang", Layout::BottomOverhang);
    out.set("timerIntervalMs", Layout::TimerIntervalMs);
    val tempos = val::array();
    for (const model::TempoInfo& info : model::Tempos) {
        val entry = val::object();
        entry.set("name", std::string(info.name));
        entry.set("ticksPerSecond", info.ticksPerSecond);
        tempos.call<void>("push", entry);
    }
    out.set("tempos", tempos);
    val diagram = val::object();
    diagram.set("followSeconds", presentation::DiagramPace::FollowSeconds);
    diagram.set("followStepSeconds", presentation::DiagramPace::FollowStepSeconds);
    diagram.set("lookIntervalMs", presentation::DiagramPace::LookIntervalMs);
    out.set("diagramPace", diagram);
    out.set("creditHeight", Layout::CreditHeight);
    out.set("creditBottomOverhang", Layout::CreditBottomOverhang);
    namespace P = presentation::PanelLayout;
    val panel = val::object();
    panel.set("width", P::Width);
    panel.set("height", P::Height);
    panel.set("top", P::Top);
    panel.set("rightMargin", P::RightMargin);
    panel.set("bodyGroup", box(P::BodyGroup));
    panel.set("motionGroup", box(P::MotionGroup));
    panel.set("ballGroup", box(P::BallGroup));
    panel.set("pauseButton", box(P::PauseButton));
    panel.set("bodyList", box(P::BodyList));
    panel.set("bodyRowHeight", P::BodyRowHeight);
    panel.set("captionRight", P::CaptionRight);
    panel.set("labelHeight", P::LabelHeight);
    val tops = val::array();
    for (const std::int32_t top : P::ReadoutRowTops) {
        tops.call<void>("push", top);
    }
    panel.set("readoutRowTops", tops);
    panel.set("readoutLeft", P::ReadoutLeft);
    panel.set("readoutWidth", P::ReadoutWidth);
    panel.set("readoutHeight", P::ReadoutHeight);
    panel.set("readoutUnitLeft", P::ReadoutUnitLeft);
    panel.set("fieldLeft", P::FieldLeft);
    panel.set("fieldWidth", P::FieldWidth);
    panel.set("fieldHeight", P::FieldHeight);
    val fieldTops = val::array();
    for (const std::int32_t top : P::FieldRowTops) {
        fieldTops.call<void>("push", top);
    }
    panel.set("fieldRowTops", fieldTops);
    // The same tops by field, as the page's first panel code reads them.
    panel.set("fieldCaptionDrop", P::FieldCaptionDrop);
    panel.set("fieldUnitLeft", P::FieldUnitLeft);
    out.set("panel", panel);
    val bodies = val::array();
    for (const TBody& body : Bodies) {
        val entry = val::object();
        entry.set("name", std::string(body.Name));
        entry.set("background", std::string(body.Background));
        bodies.call<void>("push", entry);
    }
    out.set("bodies", bodies);
    return out;
}

// The panel's rows, top to bottom (presentation/PanelRows.h), with their texts:
// { readouts: [{ reading, key, caption, unit, name }], fields: [{ key, caption, unit, name,
// description, bound, min, max, maxLength }] }. `reading` is the row's index in
// Program.readoutTexts(); `bound` has its bound filled in. The panel's other texts (group
// captions, the pause button) are the catalogue's, by name.
val panelRows() {
    const auto text = [](texts::Text t) { return std::string(texts::Swedish(t)); };
    val out = val::object();
    val readouts = val::array();
    for (const presentation::ReadoutRow& row : presentation::ReadoutRows) {
        val entry = val::object();
        entry.set("reading", static_cast<int>(row.reading));
        entry.set("key", std::string(row.key));
        entry.set("caption", text(row.caption));
        entry.set("unit", text(row.unit));
        entry.set("name", text(row.name));
        readouts.call<void>("push", entry);
    }
    out.set("readouts", readouts);
    val fields = val::array();
    for (const presentation::FieldRow& row : presentation::FieldRows) {
        val entry = val::object();
        entry.set("key", std::string(row.key));
        entry.set("caption", text(row.caption));
        entry.set("unit", text(row.unit));
        entry.set("name", text(row.name));
        entry.set("description", text(row.description));
        entry.set("bound", presentation::BoundMessage(row));
        entry.set("min", row.min);
        entry.set("max", row.max);
        entry.set("maxLength", row.maxLength);
        fields.call<void>("push", entry);
    }
    out.set("fields", fields);
    return out;
}

bool isFieldCharacter(const std::string& typed) {
    // One typed character, UTF-8; anything but one ASCII character is refused.
    return typed.size() == 1 &&
           presentation::IsFieldCharacter(static_cast<unsigned char>(typed[0]));
}

// The settled text, or undefined for an empty one (nothing to report).
val settledFieldText(const std::string& text, std::int32_t min, std::int32_t max) {
    const std::optional<std::string> settled = presentation::SettledFieldText(text, min, max);
    return settled ? val(*settled) : val::undefined();
}

// An arrow step's first text, and the second once the first has been answered (undefined:
// nothing more to assign).
std::string fieldStepText(const std::string& text, bool up) {
    return presentation::FieldStepText(text, up);
}

val fieldStepBoundText(const std::string& shown, bool up, std::int32_t min, std::int32_t max) {
    const std::optional<std::string> second = presentation::FieldStepBoundText(shown, up, min, max);
    return second ? val(*second) : val::undefined();
}

// The settled text's value (for the model), or undefined.
val fieldValue(const std::string& text) {
    const std::optional<std::int32_t> value = presentation::ReadInteger(text);
    return value ? val(*value) : val::undefined();
}

} // namespace

EMSCRIPTEN_BINDINGS(tyngdlek) {
    emscripten::class_<WebProgram>("Program")
        .constructor<>()
        .function("setScene", &WebProgram::setScene)
        .function("setDecimalSeparator", &WebProgram::setDecimalSeparator)
        .function("applyStartSettings", &WebProgram::applyStartSettings)
        .function("start", &WebProgram::start)
        .function("started", &WebProgram::started)
        .function("tick", &WebProgram::tick)
        .function("running", &WebProgram::running)
        .function("togglePause", &WebProgram::togglePause)
        .function("step", &WebProgram::step)
        .function("stepAnnouncement", &WebProgram::stepAnnouncement)
        .function("setTempo", &WebProgram::setTempo)
        .function("tempo", &WebProgram::tempo)
        .function("ticksPerSecond", &WebProgram::ticksPerSecond)
        .function("beginQuestion", &WebProgram::beginQuestion)
        .function("endQuestion", &WebProgram::endQuestion)
        .function("ballLeft", &WebProgram::ballLeft)
        .function("ballTop", &WebProgram::ballTop)
        .function("grabBall", &WebProgram::grabBall)
        .function("dragBall", &WebProgram::dragBall)
        .function("releaseBall", &WebProgram::releaseBall)
        .function("endDrag", &WebProgram::endDrag)
        .function("dragging", &WebProgram::dragging)
        .function("dropFromHeight", &WebProgram::dropFromHeight)
        .function("readSetup", &WebProgram::readSetup)
        .function("applySetupSettings", &WebProgram::applySetupSettings)
        .function("applySetupHeight", &WebProgram::applySetupHeight)
        .function("currentSetupQuery", &WebProgram::currentSetupQuery)
        .function("body", &WebProgram::body)
        .function("chooseBody", &WebProgram::chooseBody)
        .function("setBouncePercent", &WebProgram::setBouncePercent)
        .function("setMass", &WebProgram::setMass)
        .function("setScale", &WebProgram::setScale)
        .function("scalePpm", &WebProgram::scalePpm)
        .function("bouncePercent", &WebProgram::bouncePercent)
        .function("massKg", &WebProgram::massKg)
        .function("readoutTexts", &WebProgram::readoutTexts)
        .function("readAloudNow", &WebProgram::readAloudNow)
        .function("stopReadingAloud", &WebProgram::stopReadingAloud)
        .function("readingAloud", &WebProgram::readingAloud)
        .function("readAloudChanges", &WebProgram::readAloudChanges)
        .function("measurements", &WebProgram::measurements)
        .function("bounceLogText", &WebProgram::bounceLogText)
        .function("clearRecording", &WebProgram::clearRecording)
        .function("bounceRows", &WebProgram::bounceRows)
        .function("recordedCount", &WebProgram::recordedCount)
        .function("firstRecordedTick", &WebProgram::firstRecordedTick)
        .function("recordingRevision", &WebProgram::recordingRevision)
        .function("plotValues", &WebProgram::plotValues)
        .function("bounceMarks", &WebProgram::bounceMarks)
        .function("bodySegments", &WebProgram::bodySegments)
        .function("diagramView", &WebProgram::diagramView)
        .function("nearestTickTime", &WebProgram::nearestTickTime)
        .function("diagramRange", &WebProgram::diagramRange)
        .function("stepBack", &WebProgram::stepBack)
        .function("showRecordedTick", &WebProgram::showRecordedTick)
        .function("showPresent", &WebProgram::showPresent)
        .function("replaying", &WebProgram::replaying)
        .function("replayIndex", &WebProgram::replayIndex)
        .function("ticksAfterShown", &WebProgram::ticksAfterShown)
        .function("recordingCuts", &WebProgram::recordingCuts)
        .function("continueFromShown", &WebProgram::continueFromShown)
        .function("recordedTick", &WebProgram::recordedTick)
        .function("energyBars", &WebProgram::energyBars);
    emscripten::function("layout", &layout);
    emscripten::function("panelRows", &panelRows);
    emscripten::function("qrCode", &qrCode);
    emscripten::function("texts", &textCatalogue);
    emscripten::function("colours", &colours);
    emscripten::function("aboutPage", &aboutPage);
    emscripten::function("isFieldCharacter", &isFieldCharacter);
    emscripten::function("settledFieldText", &settledFieldText);
    emscripten::function("fieldStepText", &fieldStepText);
    emscripten::function("fieldStepBoundText", &fieldStepBoundText);
    emscripten::function("fieldValue", &fieldValue);
}
