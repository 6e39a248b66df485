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
//           miAbout->OnClick = [this](QObject*) { ... };
//           Loaded();                                       // built: notifiers start
//       }
//   };
//
// Layouts are Qt's own (QVBoxLayout etc.); they do not change who owns a component.
#include "uActions.h"
#include "uApplication.h"
#include "uComCtrls.h"
#include "uComponents.h"
#include "uExtCtrls.h"
#include "uForms.h"
#include "uMenus.h"
#include "uMessageBox.h"
#include "uStdCtrls.h"
