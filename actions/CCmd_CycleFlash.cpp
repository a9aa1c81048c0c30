#include "actions/CCmd_CycleFlash.h"

#include <cmath>

#include "actions/CCustomCmdCtrl.h"
#include "core/FileFunctions.h"
#include "core/HostServices.h"
#include "core/Settings.h"
#include "platform/Desktop.h"
#include "platform/Text.h"

namespace {
// Seconds of the desktop's monotonic clock (tests set it; it never wraps).
double NowSeconds() {
    return double(xui::platform::Desktop().Milliseconds()) / 1000.0;
}

// Whether a flash is in its visible half at `elapsed`: even periods visible, odd ones hidden.
bool VisibleAt(double elapsed, double period) {
    const double n = std::trunc(elapsed / period);
    // A period so short that the count is no finite number (or beyond exact integers) blinks
    // faster than any tick could show; such a flash stays visible rather than undefined.
    if (!std::isfinite(n) || std::fabs(n) >= 9007199254740992.0)
        return true;
    return std::fmod(n, 2.0) == 0.0;
}

// Sets every model of an entry; false at the first call the host fails.
bool SetModelsHidden(const CCmd_CycleFlash::FlashModels& models, bool hidden) {
    // The host takes a string: one buffer serves every name.
    std::string name;
    for (const std::string_view model : models.names) {
        name.assign(model);
        if (!xui::HostRecord().visibility->SetObjectHidden(name, hidden, true))
            return false;
    }
    return true;
}
}  // namespace

CCmd_CycleFlash::CCmd_CycleFlash()
    : CBuiltInCmd("XUI_CycleFlash", "闪烁模型", Parameter::kEntered) {}

bool CCmd_CycleFlash::Run(std::string parameter) {
    auto models = std::make_shared<FlashModels>();
    models->text = std::move(parameter);
    // The period and the duration lead the pieces; the rest name the models (views of the one
    // text, split once into the list the flash keeps).
    std::vector<std::string_view>& pieces = models->names;
    pieces = xui::SplitTextViews(',', models->text);
    if (pieces.size() < 3)
        return false;
    FlashEntry entry;
    entry.period = std::fabs(xui::platform::ParseDouble(pieces[0]));
    entry.duration = std::fabs(xui::platform::ParseDouble(pieces[1]));
    pieces.erase(pieces.begin(), pieces.begin() + 2);
    entry.models = models;
    entry.start = NowSeconds();
    entry.visible = true;
    entries_.push_back(std::move(entry));
    // The parameter as it came, held here while the completion may start other flashes.
    CCustomCmdCtrl::SendCompletion(this, models->text);
    return true;
}

void CCmd_CycleFlash::Step() {
    if (xui::HostRecord().visibility == nullptr)
        return;
    const double now = NowSeconds();
    for (size_t i = 0; i < entries_.size();) {
        const double elapsed = now - entries_[i].start;
        const double duration = entries_[i].duration;
        const double period = entries_[i].period;
        // Held here: a host call may start another flash and move the list.
        const std::shared_ptr<const FlashModels> models = entries_[i].models;
        if (elapsed > duration) {
            if (!SetModelsHidden(*models, false))
                return;
            if (i < entries_.size())
                entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if ((duration == 0 || elapsed < duration) && period != 0) {
            const bool visible = VisibleAt(elapsed, period);
            entries_[i].visible = visible;
            if (!SetModelsHidden(*models, !visible))
                return;
        }
        ++i;
    }
}

void CCmd_CycleFlash::ReadDefinitions() {
    xui::SetSettingsFile(xui::kHostSettingsFile);
    // The section is read once for the list and all names: a read of the file for each of them
    // made a long list stall every scene start. A missing list is read on its own, which writes
    // it with its empty default.
    const xui::SettingsSection section = xui::ReadSettingSection("Flash");
    std::string list;
    if (!section.Find("ItemList", &list))
        list = xui::ReadSetting("Flash", "ItemList", "", true);
    // Views of the list and of each value: only what a definition keeps is copied.
    const std::vector<std::string_view> names = xui::SplitTextViews(',', list);
    definitions_.Clear();
    definitions_.Reserve(names.size());
    // A list names its definitions in about the order of their lines.
    size_t next = 0;
    for (const std::string_view name : names) {
        const std::string* text = section.Value(name, &next);
        const std::vector<std::string_view> pieces =
            xui::SplitTextViews(',', text != nullptr ? std::string_view(*text) : "");
        if (pieces.size() < 2)
            continue;
        // A name listed twice finds the same value both times.
        definitions_.Add(std::string(name), {std::string(name), std::string(pieces[0]),
                                             xui::platform::ParseDouble(pieces[1]), true});
    }
}
