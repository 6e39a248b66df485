#pragma once
// The main window's chrome: the header bar with the Help and Language links, the footer bar
// with the link to the vendor's home page, the Help and language menus, the update service
// that follows the settings' AutoUpdate, and the window's translation notifier. Every
// component is created on the window and belongs to it, under the names translation knows.
#include "FooterBar.h"
#include "HeaderBar.h"
#include "HtmlLabel.h"
#include "uComponentLayer.h"
#include "uLocalizerNotifier.h"
#include "uOvUpdateService.h"

#include <QObject>
#include <memory>

class TAboutZentrio;
class TIpSettings;
class TLLocaleInfo;

class TMainChrome : public QObject {
    Q_OBJECT

public:
    // Builds the chrome on AForm, whose layout must be a QVBoxLayout: the header bar above
    // everything in it, the footer bar below. Call before AForm is loaded. The update check
    // and the language follow ASettings, which outlive the chrome.
    TMainChrome(TForm& AForm, TIpSettings& ASettings);
    ~TMainChrome() override;

    // Fills the language menu and makes this chrome its handler.
    void FillLanguageMenu();
    // Places the Help and Language links at the right end of the header.
    void LayoutHeader();
    // The language handler: stores, loads and applies ALang, then lays the header out.
    void SelectLanguage(TLLocaleInfo* ALang);

    THeaderBar* HeaderBar;
    THtmlLabel* lbHelp;
    THtmlLabel* lbLanguage;
    TFooterBar* FooterBar;
    THtmlLabel* lbSiteLink;
    TPopupMenu* pmHelp;
    TMenuItem* miProductPage;
    TMenuItem* miSupport;
    TMenuItem* miCheckForUpdates;
    TMenuItem* miAbout;
    TPopupMenu* pmLang;
    TOvUpdateService* UpdateService;
    TLocalizerNotifier* Localizer;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void miAboutClick();

    TForm& FForm;
    TIpSettings& FSettings;
    // Built when "About..." is first chosen.
    std::unique_ptr<TAboutZentrio> FAbout;
};

// The pages of the vendor's site the window opens.
QString ProductPageUrl();
QString SupportPageUrl();
QString HomePageUrl();
