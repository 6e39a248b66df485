#pragma once
// Common controls: tool bar and tool button, page control and tab sheet, list view with
// columns.
#include "uActions.h"
#include "uComponents.h"

#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "uExtCtrls.h"
class TToolButton;

// A row of tool buttons. Buttons take their pictures from Images by ImageIndex.
class TToolBar : public QToolBar, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)

public:
    explicit TToolBar(QWidget* AParent, const QString& AName = {});

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& AValue) { setWindowTitle(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    // Captions are shown to the right of the pictures.
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool AValue);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AValue);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int AValue);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* AValue);

    QList<TToolButton*> Buttons() const;

private:
    friend class TToolButton;
    void AddButton(TToolButton* AButton);
    void ApplyLook(TToolButton* AButton) const;

    bool FShowCaptions = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    QPointer<TImageList> FImages; // not owned
};

class TToolButton : public QToolButton, public TComponent, public TActionClient {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

    // Appends the button to AToolBar.
    explicit TToolButton(TToolBar* AToolBar, const QString& AName = {},
                         const QString& ACaption = {}, int AImageIndex = -1);

    bool IsStored(const char* APropName) const override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& AValue) { setText(AValue); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    TToolButtonStyle Style() const { return FStyle; }
    // A separator is an empty gap of the given width.
    void SetStyle(TToolButtonStyle AValue, int ASeparatorWidth = 6);

    // OnClick when set, otherwise the linked action. Return and Enter click a focused button as
    // Space does; a focused button wears the focus frame.
    TNotifyEvent OnClick;

protected:
    void ActionChanged(TAction& AAction) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    friend class TToolBar;
    void UpdateImage();
    void Clicked();

    QPointer<TToolBar> FToolBar; // not owned
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
};

class TTabSheet;

// Pages with tabs. Add pages by creating TTabSheets on it. The focused tab bar frames the
// current tab.
class TPageControl : public QTabWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TPageControl(QWidget* AParent, const QString& AName = {});

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    int PageCount() const { return count(); }
    TTabSheet* Pages(int AIndex) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* APage);

    // Raised when the user or code changes the active page.
    TNotifyEvent OnChange;
};

class TTabSheet : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    // Appends the sheet to APageControl.
    explicit TTabSheet(TPageControl* APageControl, const QString& AName = {},
                       const QString& ACaption = {});

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue);
    TPageControl* PageControl() const { return FPageControl; }
    int PageIndex() const;

private:
    QPointer<TPageControl> FPageControl; // not owned
    QString FCaption;
};

class TListColumns;

// One column of a list view.
class TListColumn {
public:
    TListColumn(TListColumns& ACollection, const QString& ACaption, int AWidth)
        : FCollection(ACollection), FCaption(ACaption), FWidth(AWidth) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);

private:
    TListColumns& FCollection; // the collection holding this column
    QString FCaption;
    int FWidth;
};

// The columns of a list view, in display order. Its captions are translated as one text.
class TListColumns : public QObject {
    Q_OBJECT

public:
    explicit TListColumns(QObject* AParent) : QObject(AParent) {}

    int Count() const { return int(FItems.size()); }
    TListColumn* Items(int AIndex) const;
    TListColumn* Add(const QString& ACaption = {}, int AWidth = 50);
    void Clear();

signals:
    void Changed();

private:
    friend class TListColumn;
    std::vector<std::unique_ptr<TListColumn>> FItems;
};

// A list of rows under column headers (the report style of a list view).
class TListView : public QTreeWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName STORED false)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(TListColumns* Columns READ Columns)

public:
    explicit TListView(QWidget* AParent, const QString& AName = {});

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& AValue) { setToolTip(AValue); }
    TListColumns* Columns() const { return FColumns; }

    // Appends a row: the first text goes under the first column, and so on.
    QTreeWidgetItem* AddItem(const QStringList& ATexts);

private:
    void ColumnsChanged();

    TListColumns* FColumns; // owned through the QObject tree
};
