#pragma once
#include <cstdint>
#include <string>

#include "zkv3d/overlay.h"
#include "zkv3d/view.h"

// Minimal stand-ins for the host's overlay and view, so that the on-screen menu's figures are
// the plug-in's own work.
namespace xui::bench {

// An overlay that only numbers the elements it is asked to make.
class CountingOverlay : public zkv3d::IScreenOverlayService {
public:
    bool CreateTextElement(const zkv3d::TextElementRecord&, uint32_t, zkv3d::Guid* id) override {
        return Number(id);
    }
    bool CreateImageElement(const zkv3d::ImageElementRecord&, zkv3d::Guid* id, double) override {
        return Number(id);
    }
    bool PlaceTextElement(const zkv3d::Guid&, const zkv3d::TextElementRecord&, uint32_t) override {
        return true;
    }
    bool PlaceImageElement(const zkv3d::Guid&, const zkv3d::ImageElementRecord&) override {
        return true;
    }
    int GroupExists(const std::string&) override { return group_ ? 1 : 0; }
    bool CreateGroup(const std::string&, int, int) override { return group_ = true; }
    bool RemoveGroup(const std::string&) override {
        group_ = false;
        return true;
    }
    bool RemoveElement(const zkv3d::Guid&) override { return true; }
    bool SetElementHidden(const zkv3d::Guid&, bool) override { return true; }

private:
    bool Number(zkv3d::Guid* id) {
        id->data1 = ++next_;
        return true;
    }
    uint32_t next_ = 0;
    bool group_ = false;
};

// A square view of `size` pixels in `window`.
class FixedView : public zkv3d::IViewService {
public:
    FixedView(int size, zkv3d::WindowHandle window) : size_(size), window_(window) {}
    void ViewSize(int* width, int* height) override {
        *width = size_;
        *height = size_;
    }
    bool ViewWindow(zkv3d::WindowHandle* window) override {
        *window = window_;
        return true;
    }

private:
    int size_;
    zkv3d::WindowHandle window_;
};

}  // namespace xui::bench
