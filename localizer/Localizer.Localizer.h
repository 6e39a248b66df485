#pragma once
// The localizer engine: the available language files of the "Lang" folder, the loaded
// language, applying it to forms and to the holder of loose strings, and telling subscribers
// when a language has been loaded. GUI thread only.
#include "Localizer.Converter.h"
#include "Localizer.Objects.h"
#include "iLocalizer.h"
#include "intf_Parvela.h"

#include <QList>

class TLocalizerImpl : public TLocalizer {
public:
    // Scans the folder "Lang" inside AProgramFolder (the folder of the running executable).
    // AStrUtils and APathUtils are not owned and must outlive the engine.
    TLocalizerImpl(const TStringUtils& AStrUtils, const TPathUtils& APathUtils,
                   const QString& AProgramFolder);
    ~TLocalizerImpl() override;

    TLObjectList* Forms() override { return &FForms; }
    TLStrings& Strings() override { return FStrings; }
    int Version() const override { return FVersion; }
    QString LocaleName() const override { return FLocaleName; }
    QString LocaleShortName() const override { return FLocaleShortName; }
    TLLocaleInfoList& Locals() override { return FLocals; }
    void SetLocaleName(const QString& AValue) override { FLocaleName = AValue; }
    void SetLocaleShortName(const QString& AValue) override { FLocaleShortName = AValue; }
    void SetVersion(int AValue) override { FVersion = AValue; }
    void Subscribe(ILSubscriber* ASubscriber) override;
    void Unsubscribe(ILSubscriber* ASubscriber) override;
    void LoadLocale(const QString& AFileName, bool ANotify) override;
    void LocalizeForm(QWidget* AForm, const QString& AName) override;
    void LocalizeStrings(QObject* AHolder) override;
    void FindLocals(const QString& APath) override;
    void SaveForm(QWidget* AForm, const QString& AFileName) override;
    void SaveStrings(QObject* AObject, const QString& AFileName) override;
    void Notify() override;

private:
    // The form entry named after AComponent; for a component without one that a form owns,
    // its part of the owner's entry; none when neither exists.
    TLObject* EntryOf(const QObject& AComponent);

    const TPathUtils& FPathUtils; // not owned
    TLLocaleInfoList FLocals;
    TLObjectListImpl FForms{nullptr};
    TLStrings FStrings;
    QString FLocaleName;
    QString FLocaleShortName;
    int FVersion = 1;
    std::unique_ptr<TLConverter> FConverter;
    std::unique_ptr<TLSerializer> FSerializer;
    QList<ILSubscriber*> FSubs; // not owned
};

// The process-wide engine; none before CreateLocalizerInstance and after FreeLocalizerInstance.
TLocalizer* LocalizerInstance();
// Creates the engine over the "Lang" folder beside the executable, with the program's own
// string and path utilities (LocalStringUtils, LocalPathUtils: free the engine before
// releasing them). Needs no application object: start-up creates it before there is one.
void CreateLocalizerInstance();
// Replaces the engine (an empty pointer frees it).
void SetLocalizerInstance(std::unique_ptr<TLocalizer> AInstance);
void FreeLocalizerInstance();
