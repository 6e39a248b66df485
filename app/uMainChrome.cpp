/*
 * Adds the header and footer bars to a main form and wires their links, menus, update checking and
 * language choice. The constructor puts the header at the top of the form's vertical layout,
 * appends the footer, builds the help and language menus, and binds the update service's automatic
 * checking to the settings in both directions. LayoutHeader places the labels at the right edges,
 * and it runs on each resize of either bar, on each localization update and after a language is
 * chosen. FillLanguageMenu has to run before a language can be picked from the menu.
 */
#include "uMainChrome.h"

#include "Localizer.Localizer.h"
#include "fAboutZentrio.h"
#include "uBrenvo.Strings.h"
#include "uLocalizerUtils.h"
#include "uModalHook.h"
#include "uQtTranslation.h"
#include "uSettings.h"
#include "uShellOpen.h"
#include "uVendorSite.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Both are in pixels; the footer link uses the same right margin.
constexpr int HelpRightMargin = 10; // from the header's right edge
constexpr int LanguageToHelpGap = 20;

// Wraps the whole text in one link, so any click on the label reports a link click.
QString LinkCaption(const QString& AText) {
    return QStringLiteral("<a href=\"link\"><font color=\"$5196ff\">%1</font></a>").arg(AText);
}

// Transparent, sized to its text, one line, underlined links, white 11-pixel Segoe UI.
THtmlLabel* NewLinkLabel(QWidget* AParent, const QString& AName, const QString& AText) {
    auto* label = new THtmlLabel(AParent, AName);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->SetTransparent(true);
    label->SetWordBreak(false);
    label->SetLinkUnderline(true);
    label->SetAutoWidth(true);
    label->SetAutoHeight(true);
    label->SetCaption(LinkCaption(AText));
    return label;
}

// Opens AMenu under the lower left corner of ALabel.
void PopupBelow(TPopupMenu* AMenu, QWidget* ALabel) {
    AMenu->Popup(ALabel->mapToGlobal(QPoint(0, ALabel->height())));
}

} // namespace

QString ProductPageUrl() {
    return VendorUrl(QStringLiteral("/products/zentrio"));
}

QString SupportPageUrl() {
    return VendorUrl(QStringLiteral("/support"));
}

QString HomePageUrl() {
    return VendorSite() + QStringLiteral("/");
}

TMainChrome::TMainChrome(TForm& AForm, TIpSettings& ASettings)
    : QObject(&AForm), FForm(AForm), FSettings(ASettings) {
    // The form must already have a vertical layout; Q_ASSERT checks this only in debug builds.
    auto* layout = qobject_cast<QVBoxLayout*>(AForm.layout());
    Q_ASSERT(layout);

    HeaderBar = new THeaderBar(&AForm, QStringLiteral("HeaderBar"));
    HeaderBar->setFixedHeight(20);
    // Index 0 puts the header above whatever the form already holds, while the footer is appended
    // below it.
    layout->insertWidget(0, HeaderBar);
    lbLanguage = NewLinkLabel(HeaderBar, QStringLiteral("lbLanguage"), QStringLiteral("&Language"));
    lbHelp = NewLinkLabel(HeaderBar, QStringLiteral("lbHelp"), QStringLiteral("&Help"));
    // The lambdas read pmHelp and pmLang only when clicked, which is why they can be set before
    // those menus are created further down.
    lbHelp->OnLinkClick = [this](auto, const QString&) { PopupBelow(pmHelp, lbHelp); };
    lbLanguage->OnLinkClick = [this](auto, const QString&) { PopupBelow(pmLang, lbLanguage); };
    // Resize events of the bars reach eventFilter, which lays out the labels again.
    HeaderBar->installEventFilter(this);

    FooterBar = new TFooterBar(&AForm, QStringLiteral("FooterBar"));
    FooterBar->setFixedHeight(20);
    layout->addWidget(FooterBar);
    lbSiteLink = NewLinkLabel(FooterBar, QStringLiteral("lbSiteLink"),
                              QStringLiteral("&Visit the Ovalith web site"));
    lbSiteLink->OnLinkClick = [](auto, const QString&) { ShellOpen(QUrl(HomePageUrl())); };
    FooterBar->installEventFilter(this);

    pmHelp = new TPopupMenu(&AForm, QStringLiteral("pmHelp"));
    miProductPage = pmHelp->Add(
        new TMenuItem(&AForm, QStringLiteral("miProductPage"), QStringLiteral("Product Page")));
    miProductPage->OnClick = [](auto*) { ShellOpen(QUrl(ProductPageUrl())); };
    miSupport = pmHelp->Add(
        new TMenuItem(&AForm, QStringLiteral("miSupport"), QStringLiteral("Support Page")));
    miSupport->OnClick = [](auto*) { ShellOpen(QUrl(SupportPageUrl())); };
    miCheckForUpdates = pmHelp->Add(new TMenuItem(&AForm, QStringLiteral("miCheckForUpdates"),
                                                  QStringLiteral("Check for Updates")));
    // UpdateService is read at click time and is created later in this constructor.
    miCheckForUpdates->OnClick = [this](auto*) { UpdateService->Check(); };
    pmHelp->AddSeparator();
    miAbout =
        pmHelp->Add(new TMenuItem(&AForm, QStringLiteral("miAbout"), QStringLiteral("About...")));
    miAbout->OnClick = [this](auto*) { miAboutClick(); };
    pmLang = new TPopupMenu(&AForm, QStringLiteral("pmLang"));

    UpdateService = new TOvUpdateService(&AForm, QStringLiteral("UpdateService"));
    UpdateService->SetURL(VendorUrl(QStringLiteral("/files/zentrio-version.xml")));
    // The first automatic check waits ten seconds.
    UpdateService->SetFirstCheckDelaySec(10);
    UpdateService->SetDownloadURL(ProductPageUrl());
    UpdateService->SetAppName(QStringLiteral("Ovalith Zentrio"));
    // The settings hold the choice; the service follows them, and a change the new-version
    // dialog makes goes to them.
    UpdateService->SetAutoCheck(FSettings.AutoUpdate());
    connect(&FSettings, &TIpSettings::AutoUpdateChanged, UpdateService,
            &TOvUpdateService::SetAutoCheck);
    UpdateService->OnAutoCheckChanged = [this](auto*) {
        FSettings.SetAutoUpdate(UpdateService->AutoCheck());
    };

    Localizer = new TLocalizerNotifier(&AForm);
    // Each localization update lays out the header again, because translated captions change the
    // label widths.
    Localizer->OnUpdate = [this](auto*) { LayoutHeader(); };
}

TMainChrome::~TMainChrome() = default;

void TMainChrome::FillLanguageMenu() {
    // A later call replaces the OnSelect handler along with the menu's entries.
    LocalsMenu().Fill(pmLang);
    LocalsMenu().OnSelect = [this](TLLocaleInfo* ALang) { SelectLanguage(ALang); };
}

void TMainChrome::LayoutHeader() {
    for (THtmlLabel* label : {lbHelp, lbLanguage, lbSiteLink})
        label->SetCaption(label->Caption()); // the size follows the current text
    // right is one past the last content pixel: a 400-pixel bar with no margins gives 400, so
    // lbHelp's right edge lands at 390.
    const int right = HeaderBar->contentsRect().right() + 1;
    // Centering uses integer division: a 20-pixel bar and a 15-pixel label give y = 2.
    lbHelp->move(right - HelpRightMargin - lbHelp->width(),
                 (HeaderBar->height() - lbHelp->height()) / 2);
    lbLanguage->move(lbHelp->x() - LanguageToHelpGap - lbLanguage->width(),
                     (HeaderBar->height() - lbLanguage->height()) / 2);
    lbSiteLink->move(FooterBar->contentsRect().right() + 1 - HelpRightMargin - lbSiteLink->width(),
                     (FooterBar->height() - lbSiteLink->height()) / 2);
}

void TMainChrome::SelectLanguage(TLLocaleInfo* ALang) {
    // The locale's path is both the saved value and the language applied; it is stored first, then
    // applied, and the header is laid out again for the new widths.
    FSettings.SetLang(ALang->Path());
    UseLanguage(ALang->Path());
    LayoutHeader();
}

bool TMainChrome::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::Resize && (AWatched == HeaderBar || AWatched == FooterBar))
        LayoutHeader();
    // The event is passed on unchanged, so the bars still handle their own resize.
    return QObject::eventFilter(AWatched, AEvent);
}

void TMainChrome::miAboutClick() {
    // The About form is built on first use and reused for every later click, and the unique_ptr
    // owns it.
    if (!FAbout) {
        FAbout = std::make_unique<TAboutZentrio>();
        // Made after the language was applied: in the current language before it shows.
        FAbout->Localizer->Localize();
    }
    ShowModalForm(*FAbout);
}
