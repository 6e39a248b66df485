#pragma once
// Everything a window is built from, in one include. A window in outline:
//
//   class TAboutForm : public TForm {
//   public:
//       TAboutForm() : TForm(nullptr, "AboutForm") {
//           SetCaption("About");
//           Localizer = new TLocalizerNotifier(this);       // translated by name
//           pnlTop = new TPanel(this, "pnlTop");
//           lbVersion = new TLabel(pnlTop, "lbVersion");    // owned by the form
//           buOk = new TButton(this, "buOk", "OK");
//           buOk->SetModalResult(QDialog::Accepted);
//           pmHelp = new TPopupMenu(this, "pmHelp");
//           miAbout = pmHelp->Add(new TMenuItem(this, "miAbout", "About..."));
//           miAbout->OnClick = [this](TObject* Sender) { ... };
//           OnCreate = [this](TObject*) { FormCreate(); };  // raised by Loaded()
//           OnShow = [this](TObject*) { ... };              // each time it is shown
//           OnActivate = [this](TObject*) { ... };          // each time it becomes active
//           OnClose = [this](TObject*, TCloseAction& Action) {
//               if (KeepRunning)
//                   Action = TCloseAction::caNone;          // caHide is the default
//           };
//           Loaded();                                       // built: notifiers start
//       }
//   };
//
// A handler that needs the sender's class casts it: dynamic_cast<TMenuItem*>(Sender).
// Layouts are Qt's own (QVBoxLayout etc.); they do not change who owns a component.
//
// The program's main block in outline:
//
//   TApplication application(argc, argv);
//   TMainForm main;                     // built with its components
//   application.SetMainForm(&main);     // closing it (action not caNone) ends the program
//   TdmImages images;                   // a TDataModule holding TImageLists
//   application.SetShowMainForm(!minimized);
//   return application.Run();           // until Terminate()
//
// Application()->BringToFront(form) restores, shows and activates a form.
#include "uActions.h"
#include "uApplication.h"
#include "uComCtrls.h"
#include "uComponents.h"
#include "uExtCtrls.h"
#include "uForms.h"
#include "uMenus.h"
#include "uMessageBox.h"
#include "uStdCtrls.h"
