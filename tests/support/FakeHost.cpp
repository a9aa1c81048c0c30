/*
 * Ties the fake services together into one host and controls when they can be reached. A plug-in
 * gets them through the pointers in Record, while the application functions are reached through
 * the installed implementation, so construction, destruction and LeaveOut must keep that
 * installation up to date. Events pass through the message system and commands go to the command
 * manager, with each command logged before it runs.
 */
#include "tests/support/FakeHost.h"

#include <algorithm>

namespace xui::testing {

FakeHost::FakeHost() {
    ZKV3D::APP::InstallAppTools(&appTools_);
}

FakeHost::~FakeHost() {
    // Plug-ins first: they still send their 0xb0000018 messages through the message system.
    plugins_.clear();
    // The message system holds raw registration pointers and reads their identifiers, so each
    // listener is unregistered while it still exists.
    for (const auto& listener : extraListeners_)
        messages_.RemoveListener(listener->Registration());
    extraListeners_.clear();
    ZKV3D::APP::InstallAppTools(nullptr);
}

bool FakeHost::IsLeftOut(Service service) const {
    return std::find(leftOut_.begin(), leftOut_.end(), service) != leftOut_.end();
}

void FakeHost::LeaveOut(Service service, bool leftOut) {
    // Erasing first keeps at most one entry per service, so one LeaveOut(service, false) undoes
    // any number of earlier calls.
    std::erase(leftOut_, service);
    if (leftOut)
        leftOut_.push_back(service);
    if (service == Service::kAppTools)
        ZKV3D::APP::InstallAppTools(leftOut ? nullptr : &appTools_);
}

// The pointers are chosen at the time of the call: a later LeaveOut does not change a record
// already handed out.
zkv3d::HostServiceRecord FakeHost::Record() const {
    zkv3d::HostServiceRecord r;
    // The services are handed out mutable; the record is what a host gives its plug-ins.
    auto* self = const_cast<FakeHost*>(this);
    if (!IsLeftOut(Service::kProjectData))
        r.projectData = &self->projectData_;
    if (!IsLeftOut(Service::kVisibility))
        r.visibility = &self->visibility_;
    if (!IsLeftOut(Service::kOverlay))
        r.overlay = &self->overlay_;
    if (!IsLeftOut(Service::kMessages))
        r.messages = &self->messages_;
    if (!IsLeftOut(Service::kView))
        r.view = &self->view_;
    if (!IsLeftOut(Service::kPaths))
        r.paths = &self->paths_;
    return r;
}

bool FakeHost::RunCommand(const std::string& name, const std::vector<std::string>& arguments) {
    std::string line = "RunCommand " + name;
    for (const std::string& a : arguments)
        line += " " + a;
    log_.Add(std::move(line));
    const CZK3DViewCommandManager::Arguments copy = arguments;
    return CZK3DViewCommandManager::GetInstance()->RunCommand(name, &copy);
}

bool FakeHost::RunCommand(const std::string& name) {
    log_.Add("RunCommand " + name + " (null)");
    return CZK3DViewCommandManager::GetInstance()->RunCommand(name, nullptr);
}

std::vector<std::string> FakeHost::Commands() const {
    return CZK3DViewCommandManager::GetInstance()->Commands();
}

ScriptedListener& FakeHost::AddExtraListener(ScriptedListener::Handler handler) {
    extraListeners_.push_back(std::make_unique<ScriptedListener>(std::move(handler)));
    messages_.AddListener(extraListeners_.back()->Registration());
    return *extraListeners_.back();
}

void FakeHost::RemoveExtraListener(ScriptedListener& listener) {
    messages_.RemoveListener(listener.Registration());
    // This destroys the listener, so the caller's reference dangles afterwards.
    std::erase_if(extraListeners_, [&](const auto& l) { return l.get() == &listener; });
}

FakeActionPlugin& FakeHost::AddActionPlugin() {
    plugins_.push_back(std::make_unique<FakeActionPlugin>(&messages_));
    return *plugins_.back();
}

}  // namespace xui::testing
