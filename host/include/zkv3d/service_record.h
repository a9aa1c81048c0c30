#pragma once

namespace zkv3d {

class IProjectDataService;
class IObjectVisibilityService;
class IScreenOverlayService;
class IMessageSystem;
class IViewService;
class IFlyThroughPathService;

// The host service record: eleven service references, each possibly null. The plug-in copies
// it at initialisation. The unnamed slots are other host services the plug-in does not use.
struct HostServiceRecord {
    IProjectDataService* projectData = nullptr;      // slot 0: project data
    IObjectVisibilityService* visibility = nullptr;  // slot 1: object and layer visibility
    void* slot2 = nullptr;
    void* slot3 = nullptr;
    IScreenOverlayService* overlay = nullptr;  // slot 4: screen overlay
    void* slot5 = nullptr;
    IMessageSystem* messages = nullptr;  // slot 6: message system
    IViewService* view = nullptr;        // slot 7: 3D view
    void* slot8 = nullptr;
    IFlyThroughPathService* paths = nullptr;  // slot 9: fly-through paths
    void* slot10 = nullptr;
};

}  // namespace zkv3d
