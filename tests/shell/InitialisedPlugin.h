#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/Lifecycle.h"
#include "zkv3d/command_manager.h"
#include "zkv3d/entry.h"
#include "zkv3d/service_record.h"

namespace xui::testing {

// Hands the plug-in an entry request as the host does.
inline bool Request(uint32_t requestCode, void* reference) {
    zkv3d::EntryRequest request{requestCode, reference};
    return HandleEntryRequest(&request);
}

// A fixture over the fake host of `Base` (an on-screen fixture) with the plug-in initialised
// through its entry request, and torn down through it at the end; the host's command list is
// emptied before and after.
template <typename Base>
class InitialisedPlugin : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        CZK3DViewCommandManager::GetInstance()->Clear();
        record_ = this->host_.Record();
        ASSERT_TRUE(Request(zkv3d::kEntryInitialise, &record_));
    }
    void TearDown() override {
        Request(zkv3d::kEntryTeardown, nullptr);
        CZK3DViewCommandManager::GetInstance()->Clear();
        Base::TearDown();
    }

    zkv3d::HostServiceRecord record_;
};

}  // namespace xui::testing
