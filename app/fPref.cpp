/*
 * Builds the Preferences page and keeps its check boxes in step with the settings object and the
 * Run key. The constructor places captions and boxes on a watermark panel laid out in a grid.
 * Every box's click goes to chAutoLoadClick, which enables "Minimize to tray" from "Start ..." and
 * calls Save unless Load is filling the boxes. Load reads both settings and the Run key under the
 * FLoading guard and records the autostart state in force. Save writes everything; when the Run
 * key write throws, it puts the autostart boxes back to that recorded state and passes the error
 * on.
 */
#include "fPref.h"

#include "Watermark.h"
#include "uAutoLoad.h"
#include "uLocalizerNotifier.h"
#include "uModuleManager.h"
#include "uSettings.h"

#include "os/System.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QVBoxLayout>
#include <iterator>

namespace {

// Section captions: Tahoma 15 pixels in dark grey (6381921).
constexpr int kCaptionColor = 6381921;

} // namespace

TPrefFrame::TPrefFrame(TIpSettings& ASettings, QWidget* AParent, const QString& AName)
    : TFrame(AParent, AName), FSettings(ASettings) {
    resize(570, 377);
    Watermark1 = new TWatermark(this, QStringLiteral("Watermark1"));
    Watermark1->SetAlign(TAlign::alClient);
    lbGeneral = AddCaption(QStringLiteral("lbGeneral"), QStringLiteral("General settings"), 43);
    chAutoLoad = AddCheckBox(QStringLiteral("chAutoLoad"),
                             QString::fromStdString(os::AutostartCaption()), 64, 75);
    chMinimized =
        AddCheckBox(QStringLiteral("chMinimized"), QStringLiteral("Minimize to tray"), 80, 98);
    // Starts disabled; Load enables it from the "Start ..." box.
    chMinimized->setEnabled(false);
    chStayRunning =
        AddCheckBox(QStringLiteral("chStayRunning"),
                    QStringLiteral("Stay running when closing window (minimize to tray)"), 64, 121);
    lbUpdateSettings =
        AddCaption(QStringLiteral("lbUpdateSettings"), QStringLiteral("Update settings"), 178);
    chCheckUpdates = AddCheckBox(QStringLiteral("chCheckUpdates"),
                                 QStringLiteral("Check for updates at startup"), 64, 210);
    // Laid out on the design's rows (their tops are the design positions), so a longer
    // translation widens the page instead of being cut.
    auto* frame = new QVBoxLayout(this); // the page's least size is what its texts need
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(Watermark1);
    auto* grid = new QGridLayout(Watermark1);
    grid->setContentsMargins(64, 43, 16, 16);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setColumnMinimumWidth(0, 80 - 64); // the indent of "Minimize to tray"
    const struct {
        QWidget* Widget;
        int Top; // design position of the row
        bool Indented;
    } rows[] = {{lbGeneral, 43, false},         {chAutoLoad, 75, false},
                {chMinimized, 98, true},        {chStayRunning, 121, false},
                {lbUpdateSettings, 178, false}, {chCheckUpdates, 210, false}};
    // Each row's least height is the gap to the next row's design top, and the last row gets 23
    // pixels: lbGeneral at 43 with chAutoLoad at 75 gets 32, and chCheckUpdates at 210 gets 23.
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const int next = i + 1 < int(std::size(rows)) ? rows[i + 1].Top : rows[i].Top + 23;
        grid->setRowMinimumHeight(i, next - rows[i].Top);
        // An indented widget sits in column 1 only, behind the 16-pixel column 0; the others start
        // in column 0 and span both columns.
        grid->addWidget(rows[i].Widget, i, rows[i].Indented ? 1 : 0, 1, rows[i].Indented ? 1 : 2,
                        Qt::AlignLeft | Qt::AlignTop);
    }
    // Spare width goes to column 1 and spare height to an empty row after the last, so the rows
    // stay packed at the top left.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(int(std::size(rows)), 1);
    Localizer = new TLocalizerNotifier(this);
    // A setting changed elsewhere (the new-version dialog) shows at once; a box set by code
    // applies nothing.
    connect(&FSettings, &TIpSettings::AutoUpdateChanged, chCheckUpdates, &TCheckBox::setChecked);
    connect(&FSettings, &TIpSettings::StayRunningChanged, chStayRunning, &TCheckBox::setChecked);
    Loaded();
}

TLabel* TPrefFrame::AddCaption(const QString& AName, const QString& ACaption, int ATop) {
    auto* label = new TLabel(Watermark1, AName, ACaption);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    label->setFont(font);
    QPalette palette = label->palette();
    // The colour constant is read with its lowest byte as red, the next as green and the third as
    // blue.
    palette.setColor(QPalette::WindowText, QColor(kCaptionColor & 0xFF, (kCaptionColor >> 8) & 0xFF,
                                                  (kCaptionColor >> 16) & 0xFF));
    label->setPalette(palette);
    label->move(64, ATop);
    label->adjustSize();
    return label;
}

TCheckBox* TPrefFrame::AddCheckBox(const QString& AName, const QString& ACaption, int ALeft,
                                   int ATop) {
    auto* box = new TCheckBox(Watermark1, AName, ACaption);
    box->move(ALeft, ATop);
    box->adjustSize();
    // All boxes share one handler, so a change to any of the four re-evaluates the Minimize box
    // and applies the whole page.
    box->OnClick = [this](auto*) { chAutoLoadClick(); };
    return box;
}

QString TPrefFrame::ProgramPath() {
    return QCoreApplication::applicationFilePath();
}

QString TPrefFrame::AutoLoadCommand() const {
    QString command = ProgramPath();
    // With "Minimize to tray" checked the command carries "/minimized", which Load finds again,
    // letter case ignored, when it reads the entry back.
    if (chMinimized->isChecked())
        gStringUtils->Add(command, QStringLiteral("/minimized"), QStringLiteral(" "));
    return command;
}

void TPrefFrame::Load() {
    // The guard keeps the boxes set below from calling Save; its destructor clears the flag on
    // every way out, an exception included.
    FLoading = true;
    struct TClearLoading {
        bool& flag;
        ~TClearLoading() { flag = false; }
    } clearLoading{FLoading};
    const QString path = ProgramPath();
    TAutoLoad& autoLoad = AutoLoad();
    chCheckUpdates->setChecked(FSettings.AutoUpdate());
    chStayRunning->setChecked(FSettings.StayRunning());
    chAutoLoad->setChecked(autoLoad.IsAutoLoad(path));
    autoLoad.UpdateList();
    chAutoLoad->setChecked(autoLoad.IsAutoLoad(path));
    // Minimize counts as set when this program's Run entry contains "/minimized" in any letter
    // case; with no entry FindCommand gives an empty string and the box is cleared.
    chMinimized->setChecked(
        autoLoad.FindCommand(path).contains(QStringLiteral("/minimized"), Qt::CaseInsensitive));
    chAutoLoadClick(); // as the click a set box raises: enables, writes nothing
    // Recorded as what the Run key holds, for Save to fall back to.
    FAppliedAutoLoad = chAutoLoad->isChecked();
    FAppliedMinimized = chMinimized->isChecked();
}

void TPrefFrame::chAutoLoadClick() {
    // Skipping Save while FLoading is set means filling or restoring the boxes writes nothing.
    chMinimized->setEnabled(chAutoLoad->isChecked());
    if (!FLoading)
        Save();
}

void TPrefFrame::Save() {
    // The two settings are written before the Run key, so they stay applied even when the Run key
    // write below fails.
    FSettings.SetAutoUpdate(chCheckUpdates->isChecked());
    FSettings.SetStayRunning(chStayRunning->isChecked());
    try {
        if (chAutoLoad->isChecked())
            AutoLoad().Add(kAutoLoadName, AutoLoadCommand());
        else
            AutoLoad().Remove(ProgramPath());
    } catch (...) {
        // The boxes keep telling what is in force: back to the last state written.
        FLoading = true;
        // Set while FLoading is on, so the clicks these raise call no Save; the error then goes on
        // to the caller.
        chAutoLoad->setChecked(FAppliedAutoLoad);
        chMinimized->setChecked(FAppliedMinimized);
        chMinimized->setEnabled(FAppliedAutoLoad);
        FLoading = false;
        throw;
    }
    // Reached only when the Run key write succeeded; this state becomes the fallback for the next
    // failure.
    FAppliedAutoLoad = chAutoLoad->isChecked();
    FAppliedMinimized = chMinimized->isChecked();
}
