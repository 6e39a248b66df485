// A profiles file to import: whatever the reader takes, the profiles written from it read back
// the same; anything else is refused with the reader's own error.
#include "FuzzSupport.h"
#include "uProfileTransfer.h"

namespace {

// Joins every field of a profile, with the addresses as text, into one string per profile, so two
// lists compare field by field and in order.
QStringList Values(const std::vector<std::unique_ptr<TIpProfileImpl>>& AProfiles) {
    QStringList values;
    for (const auto& profile : AProfiles)
        values << profile->Name() + u'|' + profile->Guid() + u'|' + profile->AdapterGUID() + u'|' +
                      IpToStr(profile->IpAddress()) + u'|' + IpToStr(profile->Mask()) + u'|' +
                      IpToStr(profile->Gateway()) + u'|' + IpToStr(profile->Dns()) + u'|' +
                      IpToStr(profile->AlternateDns()) + u'|' + QString::number(profile->AutoIp()) +
                      QString::number(profile->AutoDns());
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const QByteArray input(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    std::vector<std::unique_ptr<TIpProfileImpl>> profiles;
    try {
        // Only EProfilesFile counts as a refusal; any other exception escapes this function and
        // ends the run, and libFuzzer keeps the input.
        profiles = ReadProfilesDocument(input, QStringLiteral("input"));
    } catch (const EProfilesFile&) {
        return 0; // refused, nothing changes
    }
    FuzzCheck(!profiles.empty(), "an accepted file holds profiles");
    // ProfilesDocument takes plain pointers; the profiles stay owned by the vector, which outlives
    // the list.
    QList<const TIpProfile*> list;
    for (const auto& profile : profiles)
        list << profile.get();
    std::vector<std::unique_ptr<TIpProfileImpl>> again;
    try {
        // The written document goes back through the same reader that accepted the input, so both
        // sides are built the same way.
        again = ReadProfilesDocument(ProfilesDocument(list), QStringLiteral("written"));
    } catch (const Exception&) {
        FuzzCheck(false, "the written profiles read back");
    }
    // Every field of every profile must survive the round trip, in the same order and with the
    // same number of profiles.
    FuzzCheck(Values(again) == Values(profiles), "the profiles read back the same");
    return 0;
}
