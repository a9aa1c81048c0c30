// The menu document reader on arbitrary bytes, as a menu file and as a project buffer: no
// crash, no leak, no hang; whatever it reads, the writer writes or refuses with a reason, and
// what is written reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "menudata/CMenuData.h"
#include "menudata/CMenuDataListCtrl.h"
#include "menudata/MenuXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    xui::CMenuData menu;
    if (xui::ReadXml(bytes, menu, menu.root.get())) {
        std::string written;
        if (xui::WriteXml(&written, menu, menu.root.get())) {
            xui::CMenuData again;
            if (!xui::ReadXml(written, again, again.root.get()))
                __builtin_trap();
            if (again.Name() != menu.Name())
                __builtin_trap();
        } else if (menu.errorText.empty()) {
            __builtin_trap();
        }
    } else if (size > 0 && menu.errorText.empty()) {
        __builtin_trap();
    }

    // A project holding the bytes twice and a good menu between: the good one always loads.
    zkv3d::ProjectDataRecord project;
    project.children.resize(3);
    project.children[0].buffers.emplace_back(data, data + size);
    project.children[2].buffers.emplace_back(data, data + size);
    xui::CMenuData good;
    good.root->name = "good";
    std::string goodBytes;
    xui::WriteXml(&goodBytes, good, good.root.get());
    project.children[1].buffers.emplace_back(goodBytes.begin(), goodBytes.end());
    xui::CMenuDataListCtrl library;
    library.LoadFromProject(project);
    if (!library.HasMenu("good") && !library.HasMenu("good-从项目中加载1"))
        __builtin_trap();
    return 0;
}
