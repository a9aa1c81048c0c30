#pragma once
#include <map>
#include <string>

#include "actions/CBuiltInCmd.h"
#include "zkv3d/message.h"

// The action type "管线分类开关" (command texts "XUI_PipeLayerSwitch,<class>,<class>..."): each
// switch of a pipe class flips its layers between hidden and shown.
class CCmd_PipeLayerSwitch : public CBuiltInCmd {
public:
    CCmd_PipeLayerSwitch();

    // Flips the classes named in `parameter`, in order, then completes; false (not taken)
    // without the host's services, for an empty list, for a class the host does not know and
    // when the host fails to switch a layer.
    bool Run(std::string parameter) override;

    // The class table as the host filled it: class name -> layer names.
    const zkv3d::PipeClassTable& ClassTable() const { return classTable_; }
    // The hidden state of each class switched so far.
    const std::map<std::string, bool>& ClassFlags() const { return classFlags_; }

private:
    void LoadClassTable();

    zkv3d::PipeClassTable classTable_;
    std::map<std::string, bool> classFlags_;
};
