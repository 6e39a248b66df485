/*
 * Keeps the in-memory lists of adapters and profiles, each owning its items through unique_ptr,
 * and the protocol for switching a profile. A profile in a list points back to it; Add and Replace
 * set that pointer, and Delete, Replace and Clear reset it before the profile is destroyed. Switch
 * wraps DoSwitch in StartWork and EndWork, so WorkingProfile names the profile while it is being
 * applied, and Replace refuses to destroy that one. Each address field can also hold text that was
 * no address, which blocks switching until the field is set.
 */
#include "uIpProfiles.h"

#include "uExceptions.h"

#include <algorithm>

namespace {

// Gives the word for a field in EUnreadableAddress's message; AlternateDns, and any value outside
// the enum, fall through to the last return.
QString FieldWord(TIpField AField) {
    switch (AField) {
    case TIpField::IpAddress:
        return QStringLiteral("address");
    case TIpField::Mask:
        return QStringLiteral("mask");
    case TIpField::Gateway:
        return QStringLiteral("gateway");
    case TIpField::Dns:
        return QStringLiteral("DNS server");
    case TIpField::AlternateDns:
        break;
    }
    return QStringLiteral("alternate DNS server");
}

// Shared by both lists' Items, so a bad index raises EArgumentError with the index instead of
// reading past the vector.
[[noreturn]] void IndexError(int AIndex) {
    throw EArgumentError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

} // namespace

// TIpAdapters

TIpAdapter* TIpAdapters::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        IndexError(AIndex);
    return FAdapters[std::size_t(AIndex)].get();
}

// A null adapter is ignored, so the list never holds null entries and FindByGUID can dereference
// each one.
void TIpAdapters::Add(std::unique_ptr<TIpAdapter> AAdapter) {
    if (AAdapter)
        FAdapters.push_back(std::move(AAdapter));
}

void TIpAdapters::Clear() {
    FAdapters.clear();
}

TIpAdapter* TIpAdapters::FindByGUID(const QString& AGUID) const {
    for (const auto& adapter : FAdapters) {
        if (adapter->GUID() == AGUID)
            return adapter.get();
    }
    return nullptr;
}

void TIpAdapters::Refresh() {
    // If DoRefresh throws, AfterRefresh is not called.
    DoRefresh();
    if (FAfterRefresh)
        FAfterRefresh(this);
}

// TIpProfile

bool TIpProfile::HasAlternateDns() const {
    return !IpEqual(FAlternateDns, MakeIp(0, 0, 0, 0));
}

TIpAddress TIpProfile::*TIpProfile::FieldMember(TIpField AField) {
    // Indexed by the enum's underlying value, so this order must match TIpField: Dns, value 3,
    // selects FDns.
    static constexpr TIpAddress TIpProfile::*kMembers[] = {
        &TIpProfile::FIpAddress, &TIpProfile::FMask, &TIpProfile::FGateway, &TIpProfile::FDns,
        &TIpProfile::FAlternateDns};
    return kMembers[std::size_t(AField)];
}

const TIpAddress& TIpProfile::Address(TIpField AField) const {
    return this->*FieldMember(AField);
}

void TIpProfile::SetAddress(TIpField AField, const TIpAddress& AValue) {
    this->*FieldMember(AField) = AValue;
    // Setting a field, even to the same address, drops its unreadable text, which is how editing
    // the field makes the profile switchable again.
    FUnreadable[std::size_t(AField)].reset();
}

const std::optional<QString>& TIpProfile::UnreadableText(TIpField AField) const {
    return FUnreadable[std::size_t(AField)];
}

void TIpProfile::SetUnreadableText(TIpField AField, const QString& AText) {
    FUnreadable[std::size_t(AField)] = AText;
}

std::optional<TIpField> TIpProfile::FieldNeedingAttention() const {
    static constexpr TIpField kAddressPart[] = {TIpField::IpAddress, TIpField::Mask,
                                                TIpField::Gateway};
    static constexpr TIpField kDnsPart[] = {TIpField::Dns, TIpField::AlternateDns};
    // The address part is checked before the DNS part: with AutoIp off, bad Mask text and bad Dns
    // text, Mask is returned; with AutoIp on, Dns is.
    if (!FAutoIp)
        for (const TIpField field : kAddressPart)
            if (UnreadableText(field))
                return field;
    if (!FAutoDns)
        for (const TIpField field : kDnsPart)
            if (UnreadableText(field))
                return field;
    return std::nullopt;
}

void TIpProfile::Switch() {
    if (const std::optional<TIpField> field = FieldNeedingAttention())
        throw EUnreadableAddress(FName, *field, *UnreadableText(*field));
    // FApplying and EndWork are restored in both paths, also when StartWork's callback throws, so
    // the list never keeps a stale WorkingProfile.
    FApplying = true;
    // The list is captured once: a profile is switched while it belongs to one list.
    TIpProfiles* const list = FProfiles;
    try {
        if (list)
            list->StartWork(this);
        DoSwitch();
    } catch (...) {
        FApplying = false;
        if (list)
            list->EndWork();
        throw;
    }
    FApplying = false;
    if (list)
        list->EndWork();
}

EUnreadableAddress::EUnreadableAddress(const QString& AProfileName, TIpField AField,
                                       const QString& AText)
    : Exception(QStringLiteral("The profile \"%1\" holds \"%2\" as its %3, which is not an IPv4 "
                               "address; edit the profile.")
                    .arg(AProfileName, AText, FieldWord(AField))),
      FField(AField), FText(AText) {}

// TIpProfiles

TIpProfiles::~TIpProfiles() {
    // Detaches every profile before the vector destroys it.
    Clear();
}

TIpProfile* TIpProfiles::Items(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        IndexError(AIndex);
    return FProfiles[std::size_t(AIndex)].get();
}

void TIpProfiles::Add(std::unique_ptr<TIpProfile> AProfile) {
    // A null profile is ignored, so the list never holds null entries.
    if (!AProfile)
        return;
    AProfile->SetProfiles(this);
    FProfiles.push_back(std::move(AProfile));
}

void TIpProfiles::Delete(TIpProfile* AProfile) {
    const auto it = std::find_if(FProfiles.begin(), FProfiles.end(),
                                 [AProfile](const auto& item) { return item.get() == AProfile; });
    if (it == FProfiles.end())
        return;
    // The back-pointer and WorkingProfile are cleared before erase destroys the profile, so
    // neither is left pointing at freed memory.
    AProfile->SetProfiles(nullptr);
    if (FWorkingProfile == AProfile)
        FWorkingProfile = nullptr;
    FProfiles.erase(it);
}

bool TIpProfiles::Replace(TIpProfile* AOld, std::unique_ptr<TIpProfile> ANew) {
    const auto it = std::find_if(FProfiles.begin(), FProfiles.end(),
                                 [AOld](const auto& item) { return item.get() == AOld; });
    // Fails on an unknown AOld, a null ANew or the profile being switched; ANew, taken by value,
    // is then destroyed on return.
    if (it == FProfiles.end() || !ANew || FWorkingProfile == AOld)
        return false;
    AOld->SetProfiles(nullptr);
    ANew->SetProfiles(this);
    *it = std::move(ANew);
    return true;
}

void TIpProfiles::Clear() {
    for (const auto& profile : FProfiles)
        profile->SetProfiles(nullptr);
    FWorkingProfile = nullptr;
    FProfiles.clear();
}

TIpProfile* TIpProfiles::FindByGUID(const QString& AGUID) const {
    for (const auto& profile : FProfiles) {
        if (profile->Guid() == AGUID)
            return profile.get();
    }
    return nullptr;
}

void TIpProfiles::StartWork(TIpProfile* AProfile) {
    // Set before the callback, so the handler can read WorkingProfile.
    FWorkingProfile = AProfile;
    if (FOnStartWork)
        FOnStartWork(this);
}

void TIpProfiles::EndWork() {
    // Cleared before the callback, so the handler already sees no profile at work.
    FWorkingProfile = nullptr;
    if (FOnEndWork)
        FOnEndWork(this);
}
