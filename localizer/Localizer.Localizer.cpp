#include "Localizer.Localizer.h"

#include "Localizer.XMLSerializer.h"
#include "uComponents.h"
#include "uLocalGlobals.h"

#include "os/System.h"

#include <QDir>
#include <QWidget>

namespace {

std::unique_ptr<TLocalizer>& Instance() {
    static std::unique_ptr<TLocalizer> instance;
    return instance;
}

} // namespace

TLocalizerImpl::TLocalizerImpl(const TStringUtils& AStrUtils, const TPathUtils& APathUtils,
                               const QString& AProgramFolder)
    : FPathUtils(APathUtils), FConverter(std::make_unique<TLConverter>(AStrUtils)),
      FSerializer(std::make_unique<TLXMLSerializer>(*this, AStrUtils)) {
    FindLocals(FPathUtils.AddTail(AProgramFolder) + QStringLiteral("Lang"));
}

TLocalizerImpl::~TLocalizerImpl() = default;

void TLocalizerImpl::Subscribe(ILSubscriber* ASubscriber) {
    FSubs.append(ASubscriber);
}

void TLocalizerImpl::Unsubscribe(ILSubscriber* ASubscriber) {
    FSubs.removeOne(ASubscriber);
}

void TLocalizerImpl::LoadLocale(const QString& AFileName, bool ANotify) {
    FSerializer->LoadFromFile(AFileName);
    if (ANotify)
        Notify();
}

void TLocalizerImpl::LocalizeForm(QWidget* AForm, const QString& AName) {
    if (!AForm)
        return;
    if (TLObject* form = AName.isEmpty() ? EntryOf(*AForm) : FForms.Find(AName))
        FConverter->ObjectToForm(form, AForm);
}

TLObject* TLocalizerImpl::EntryOf(const QObject& AComponent) {
    if (TLObject* own = FForms.Find(AComponent.objectName()))
        return own;
    // A frame made after the window that owns it (a page built on first use): its texts are
    // in that window's entry, as they are when the window translates it.
    const QObject* owner = OwnerOf(&AComponent);
    TLObject* ownerEntry = owner ? EntryOf(*owner) : nullptr;
    return ownerEntry ? ownerEntry->FindObject(AComponent.objectName()) : nullptr;
}

void TLocalizerImpl::LocalizeStrings(QObject* AHolder) {
    FConverter->StringsToObject(FStrings, AHolder);
}

void TLocalizerImpl::FindLocals(const QString& APath) {
    FLocals.clear();
    // The mask's folder part, built as the path utilities build it, is the folder to list.
    const QString mask = FPathUtils.Make(APath, QStringLiteral("*.lng"));
    const QString folder = mask.left(mask.size() - QStringLiteral("*.lng").size());
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Pipes, sockets and devices are not listed; the serializer looks at what is left.
    const QStringList files =
        dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& file : files) {
        auto locale = std::make_unique<TLLocaleInfoImpl>();
        locale->SetPath(FPathUtils.Make(APath, file));
        try {
            FSerializer->LoadLocaleInfo(*locale, locale->Path());
        } catch (...) {
            continue; // a file that does not read is not a language, whatever went wrong
        }
        FLocals.push_back(std::move(locale));
    }
}

void TLocalizerImpl::SaveForm(QWidget* AForm, const QString& AFileName) {
    TLObjectImpl root;
    FConverter->FormToObject(AForm, &root);
    FSerializer->SaveForm(root, AFileName);
}

void TLocalizerImpl::SaveStrings(QObject* AObject, const QString& AFileName) {
    TLStrings strings;
    FConverter->ObjectToStrings(AObject, strings);
    FSerializer->SaveStrings(strings, AFileName);
}

void TLocalizerImpl::Notify() {
    // Subscribers present when the notification starts are told, in order; one that
    // unsubscribes meanwhile (its form was closed by an earlier one) is skipped, not called.
    const QList<ILSubscriber*> subscribers = FSubs;
    for (ILSubscriber* subscriber : subscribers)
        if (FSubs.contains(subscriber))
            subscriber->LocaleChanged();
}

TLocalizer* LocalizerInstance() {
    return Instance().get();
}

void CreateLocalizerInstance() {
    // The platform knows the executable's folder before any application object exists.
    SetLocalizerInstance(std::make_unique<TLocalizerImpl>(
        LocalStringUtils(), LocalPathUtils(), QString::fromStdString(os::InstallationFolder())));
}

void SetLocalizerInstance(std::unique_ptr<TLocalizer> AInstance) {
    Instance() = std::move(AInstance);
}

void FreeLocalizerInstance() {
    Instance().reset();
}
