#pragma once
#include <string>

#include "viewer/scene/Scene.h"

namespace xui::bench {

// A generated city: `buildings` labelled buildings ("3号楼 of block 12": "12-3号楼") in blocks
// of 3 x 3 on a square grid, a labelled road between every two rows and columns of blocks, and
// the ground under it all. The same count gives the same city.
inline viewer::Scene CityScene(int buildings) {
    constexpr int kPerBlock = 9;
    constexpr double kBlock = 90.0;  // metres from one block to the next, its road included
    const int blocks = (buildings + kPerBlock - 1) / kPerBlock;
    int side = 1;
    while (side * side < blocks)
        ++side;
    const double extent = side * kBlock;
    viewer::Scene scene;
    scene.name = "city";
    scene.groundWidth = extent + 40;
    scene.groundDepth = extent + 40;
    viewer::SceneLayer houses{"城市.建筑", {}};
    viewer::SceneLayer roads{"城市.道路", {}};
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int b = 0; b < blocks; ++b) {
        const double bx = -extent / 2 + (b % side + 0.5) * kBlock;
        const double by = -extent / 2 + (b / side + 0.5) * kBlock;
        for (int i = 0; i < kPerBlock && int(houses.objects.size()) < buildings; ++i) {
            viewer::SceneObject house;
            house.name = std::to_string(b + 1) + "-" + std::to_string(i + 1) + "号楼";
            house.fullName = houses.name + "." + house.name;
            house.kind = viewer::ObjectKind::kBox;
            house.points = {{bx + (i % 3 - 1) * 24.0, by + (i / 3 - 1) * 24.0, 0}};
            house.size = {14.0 + next() % 6, 12.0 + next() % 6, 9.6 + 3.2 * (next() % 12)};
            house.color = 0xFFC8B89A + (next() % 32) * 0x010101;
            house.label = house.name;
            houses.objects.push_back(std::move(house));
        }
    }
    for (int i = 0; i <= side; ++i) {
        const double at = -extent / 2 + i * kBlock;
        for (int across = 0; across < 2; ++across) {
            viewer::SceneObject road;
            road.name = (across ? "纵" : "横") + std::to_string(i + 1) + "路";
            road.fullName = roads.name + "." + road.name;
            road.kind = viewer::ObjectKind::kRoad;
            road.width = 12;
            road.color = 0xFF505055;
            road.label = road.name;
            if (across)
                road.points = {{at, -extent / 2, 0}, {at, 0, 0}, {at, extent / 2, 0}};
            else
                road.points = {{-extent / 2, at, 0}, {0, at, 0}, {extent / 2, at, 0}};
            roads.objects.push_back(std::move(road));
        }
    }
    scene.layers = {std::move(roads), std::move(houses)};
    scene.viewpoints.push_back({"鸟瞰", {0, -extent * 0.55, extent * 0.9}, {0, 0, 0}});
    return scene;
}

}  // namespace xui::bench
