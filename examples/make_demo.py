#!/usr/bin/env python3
"""Writes the demo project of zkv3d-viewer: the district scene, its project file, the start-up
menu folder (a GBK menu file and the pictures of its picture buttons, drawn here), Config.ini and
the demo script. Run it again after changing it; its output is kept in the repository."""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MENU = "小区导航"

# --- the scene -------------------------------------------------------------------------------

def box(name, x, y, w, d, h, color, label, props):
    return {"name": name, "kind": "box", "position": [x, y], "size": [w, d, h], "color": color,
            "label": label, "properties": props}

def building(n, x, y, w, d, floors, use, color):
    return box(f"{n}号楼", x, y, w, d, floors * 3.2, color, f"{n}号楼",
               [["名称", f"{n}号楼"], ["用途", use], ["层数", str(floors)],
                ["高度", f"{floors * 3.2:.1f} 米"], ["建成年份", str(2003 + n)]])

def pipe(name, points, radius, color, props):
    return {"name": name, "kind": "pipe", "points": points, "radius": radius, "color": color,
            "properties": props}

def scene():
    roads = [
        {"name": "东西大道", "kind": "road", "points": [[-290, 0], [290, 0]], "width": 16,
         "color": "#4d4f52", "label": "东西大道", "properties": [["名称", "东西大道"], ["宽度", "16 米"]]},
        {"name": "南北路", "kind": "road", "points": [[0, -145], [0, 145]], "width": 12,
         "color": "#55575a", "label": "南北路", "properties": [["名称", "南北路"], ["宽度", "12 米"]]},
        {"name": "环路", "kind": "road",
         "points": [[-120, -90], [120, -90], [120, 90], [-120, 90], [-120, -90]], "width": 8,
         "color": "#5c5e61", "label": "环路", "properties": [["名称", "环路"], ["宽度", "8 米"]]},
    ]
    greens = [
        {"name": "中心广场", "kind": "area", "points": [[-22, -22], [22, -22], [22, 22], [-22, 22]],
         "color": "#c9c0a8", "label": "中心广场", "properties": [["名称", "中心广场"]]},
        {"name": "东北绿地", "kind": "area", "points": [[130, 20], [185, 20], [185, 130], [130, 130]],
         "color": "#5f9e4a", "properties": [["名称", "东北绿地"]]},
        {"name": "西南绿地", "kind": "area", "points": [[-185, -130], [-130, -130], [-130, -20], [-185, -20]],
         "color": "#5f9e4a", "properties": [["名称", "西南绿地"]]},
    ]
    buildings = [
        building(1, -70, 50, 30, 18, 12, "住宅", "#d9c7a7"),
        building(2, -70, -50, 30, 18, 9, "住宅", "#d4b896"),
        building(3, 65, 52, 24, 24, 18, "办公", "#a9bccf"),
        building(4, 70, -52, 36, 16, 6, "商业", "#e0a98a"),
        building(5, -160, 60, 20, 40, 4, "学校", "#e6d8a0"),
        building(6, 160, -60, 26, 26, 24, "酒店", "#b8c4d6"),
        building(7, -40, 118, 50, 14, 5, "住宅", "#d7c2a0"),
        building(8, 40, -118, 44, 14, 7, "住宅", "#cdb592"),
    ]
    buildings.append(box("门卫室", 192, 14, 6, 6, 3.2, "#9a9a9a", "东门", [["名称", "东门门卫室"]]))
    buildings.append(box("西门门卫室", -192, -14, 6, 6, 3.2, "#9a9a9a", "西门", [["名称", "西门门卫室"]]))

    def along(y_off, z, x0=-190, x1=190):
        return [[x0, y_off, z], [x1, y_off, z]]

    rain = [pipe("雨水干管", along(-5, -2.6), 0.9, "#34a853", [["管径", "DN1800"], ["材质", "钢筋混凝土"], ["埋深", "2.6 米"]]),
            pipe("雨水支管", [[-4, -140, -2.2], [-4, 140, -2.2]], 0.6, "#34a853", [["管径", "DN1200"], ["材质", "钢筋混凝土"]])]
    water = [pipe("给水干管", along(5, -1.6), 0.45, "#2d7fe0", [["管径", "DN900"], ["材质", "球墨铸铁"], ["压力", "0.4 MPa"]]),
             pipe("给水支管", [[4, -140, -1.4], [4, 140, -1.4]], 0.3, "#2d7fe0", [["管径", "DN600"], ["材质", "PE"]])]
    gas = [pipe("燃气干管", along(9, -1.2), 0.3, "#f2c230", [["管径", "DN600"], ["材质", "钢"], ["压力", "中压"]]),
           pipe("燃气支管", [[8, -140, -1.1], [8, 140, -1.1]], 0.2, "#f2c230", [["管径", "DN400"], ["材质", "PE"]])]
    power = [pipe("电力排管", along(-10, -0.9), 0.5, "#e03a3a", [["电压", "10 kV"], ["回路", "4"]]),
             pipe("电力支线", [[-9, -140, -0.8], [-9, 140, -0.8]], 0.35, "#e03a3a", [["电压", "0.4 kV"]])]
    return {
        "name": "示范小区",
        # The ground reaches well past the gates, so the gate viewpoints look over land.
        "ground": {"width": 600, "depth": 420, "color": "#7c9a5c"},
        "gridIndex": True,
        "holeRadius": 28,
        "layers": [
            {"name": "场景.道路", "objects": roads},
            {"name": "场景.绿地", "objects": greens},
            {"name": "场景.建筑", "objects": buildings},
            {"name": "场景.管线.雨水", "objects": rain},
            {"name": "场景.管线.给水", "objects": water},
            {"name": "场景.管线.燃气", "objects": gas},
            {"name": "场景.管线.电力", "objects": power},
        ],
        "viewpoints": [
            {"name": "鸟瞰", "eye": [-40, -300, 260], "target": [0, 0, 0]},
            {"name": "东门", "eye": [265, 30, 32], "target": [150, 0, 4]},
            {"name": "西门", "eye": [-265, -30, 32], "target": [-150, 0, 4]},
            {"name": "中心广场", "eye": [48, -62, 34], "target": [0, 0, -1]},
        ],
        "paths": [
            {"name": "环线漫游", "seconds": 10, "keys": [
                {"eye": [-150, -120, 25], "target": [-60, -90, 5]},
                {"eye": [140, -130, 25], "target": [120, -20, 5]},
                {"eye": [150, 120, 25], "target": [40, 90, 5]},
                {"eye": [-140, 125, 25], "target": [-120, 20, 5]},
                {"eye": [-150, -120, 25], "target": [-60, -90, 5]}]},
        ],
        "pipeClasses": [
            {"name": "雨水", "layers": ["场景.管线.雨水"]},
            {"name": "给水", "layers": ["场景.管线.给水"]},
            {"name": "燃气", "layers": ["场景.管线.燃气"]},
            {"name": "电力", "layers": ["场景.管线.电力"]},
        ],
    }

# --- pictures: a small PNG writer and the icons of the picture buttons -------------------------

def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x + 0.5, y + 0.5)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

def clamp01(v):
    return max(0.0, min(1.0, v))

def over(dst, src, alpha):
    return tuple(d * (1 - alpha) + s * alpha for d, s in zip(dst, src))

def round_button(size, base, icon, state):
    """A round glossy button of `size` pixels; `icon(x, y)` gives the icon's coverage 0..1
    in a unit square; state 1 normal, 2 hover, 3 pressed."""
    light = {1: 1.0, 2: 1.22, 3: 0.78}[state]
    shift = 1.5 if state == 3 else 0.0
    r = size / 2 - 2
    def pixel(x, y):
        cx, cy = size / 2, size / 2 + shift
        d = math.hypot(x - cx, y - cy)
        edge = clamp01(r - d + 0.5)
        if edge <= 0:
            shadow = clamp01((r + 2.5 - math.hypot(x - cx, y - cy - 1.5)) / 2.5) * 0.35
            return (0, 0, 0, int(255 * shadow))
        t = (y - (cy - r)) / (2 * r)
        col = tuple(clamp01(c / 255 * light * (1.15 - 0.35 * t)) for c in base)
        ring = clamp01(1.6 - abs(d - (r - 1.2)))
        col = over(col, (1, 1, 1), 0.55 * ring)
        gloss = clamp01(1 - math.hypot((x - cx) / (r * 0.8), (y - (cy - r * 0.45)) / (r * 0.45)))
        col = over(col, (1, 1, 1), 0.35 * gloss)
        u, v = (x - (cx - r)) / (2 * r), (y - (cy - r)) / (2 * r)
        col = over(col, (1, 1, 1), clamp01(icon(u, v)))
        return tuple(int(255 * c) for c in col) + (int(255 * edge),)
    return pixel

def icon_eye(u, v):  # bird's-eye view: an eye
    d = abs(v - 0.5) - 0.17 * math.cos((u - 0.5) * math.pi * 1.45)
    lid = clamp01((0.03 - abs(d)) * 40) if abs(u - 0.5) < 0.33 else 0
    iris = clamp01((0.11 - math.hypot(u - 0.5, v - 0.5)) * 40)
    return max(lid, iris)

def icon_path(u, v):  # fly-through: a winding path with a dot
    y = 0.5 + 0.16 * math.sin((u - 0.22) * 2 * math.pi / 0.56 * 1.0)
    line = clamp01((0.035 - abs(v - y)) * 40) if 0.22 < u < 0.78 else 0
    dot = clamp01((0.08 - math.hypot(u - 0.76, v - 0.5 - 0.16 * math.sin(0.54 * 2 * math.pi / 0.56))) * 40)
    return max(line, dot)

def icon_pin(u, v):  # viewpoints: a map pin
    head = clamp01((0.15 - math.hypot(u - 0.5, v - 0.42)) * 40)
    hole = clamp01((0.055 - math.hypot(u - 0.5, v - 0.42)) * 40)
    tip = clamp01(((0.72 - v) * 0.6 - abs(u - 0.5)) * 40) if 0.42 < v < 0.72 else 0
    return max(head - hole, tip)

PICTURES = [("birdview", (30, 150, 120), icon_eye), ("flythrough", (200, 110, 40), icon_path)]

# --- the menu ------------------------------------------------------------------------------------

RETURN = ("返回上级菜单", "无需参数")
BACK_TIP = "回到上一级菜单"

def item(name, x=0, y=0, align=("左", "上"), tip="", tip_pos="右", actions=(), children=(),
         pictures=None, width=96):
    return {"name": name, "x": x, "y": y, "align": align, "tip": tip, "tip_pos": tip_pos,
            "actions": list(actions), "children": list(children), "pictures": pictures, "width": width}

def column(items, x=16, y=56, step=52):
    for i, it in enumerate(items):
        it["x"], it["y"] = x, y + i * step
    return items

def pics(stem):
    return [f".\\{stem}-normal.png", f".\\{stem}-hover.png", f".\\{stem}-down.png"]

def layer_action(kind, short, layer):
    # A layer action only remembers a layer the first time it meets its name and switches it
    # from then on; naming the layer twice makes the button's first click switch it already.
    return [(kind, f"{short},{layer},{layer}")]

def menu():
    views = column([
        item("东门", tip="飞到东门", actions=[("移动到视点", "东门")]),
        item("西门", tip="飞到西门", actions=[("移动到视点", "西门")]),
        item("中心广场", tip="飞到中心广场", actions=[("移动到视点", "中心广场")]),
        item("鸟瞰", tip="鸟瞰全区", actions=[("移动到视点", "鸟瞰")]),
        item("返回", tip=BACK_TIP, actions=[RETURN]),
    ])
    layers = column([
        item("显示道路", tip="显示道路图层", actions=layer_action("图层开关", "道路", "场景.道路")),
        item("隐藏道路", tip="隐藏道路图层", actions=layer_action("关闭图层", "道路", "场景.道路")),
        item("显示建筑", tip="显示建筑图层", actions=layer_action("打开图层", "建筑", "场景.建筑")),
        item("隐藏建筑", tip="隐藏建筑图层", actions=layer_action("关闭图层", "建筑", "场景.建筑")),
        item("显示绿地", tip="显示绿地图层", actions=layer_action("打开图层", "绿地", "场景.绿地")),
        item("隐藏绿地", tip="隐藏绿地图层", actions=layer_action("关闭图层", "绿地", "场景.绿地")),
        item("返回", tip=BACK_TIP, actions=[RETURN]),
    ])
    pipes = column([
        item("雨水", tip="隐藏或显示雨水管线（挖洞后可见）", actions=[("管线分类开关", "雨水")]),
        item("给水", tip="隐藏或显示给水管线（挖洞后可见）", actions=[("管线分类开关", "给水")]),
        item("燃气", tip="隐藏或显示燃气管线（挖洞后可见）", actions=[("管线分类开关", "燃气")]),
        item("电力", tip="隐藏或显示电力管线（挖洞后可见）", actions=[("管线分类开关", "电力")]),
        item("挖洞查看", tip="飞到中心广场，挖洞看地下管线",
             actions=[("移动到视点", "中心广场"), ("挖洞", "无需参数")]),
        item("返回", tip=BACK_TIP, actions=[RETURN]),
    ])
    labels = column([
        item("道路名称", tip="显示或隐藏道路名称（扫略标注）", actions=[("标注开关", "扫略标注")]),
        item("建筑名称", tip="显示或隐藏建筑名称（其他标注）", actions=[("标注开关", "其他标注")]),
        item("返回", tip=BACK_TIP, actions=[RETURN]),
    ])
    facilities = column([
        item("闪烁3号楼", tip="3号楼闪烁 6 秒", actions=[("闪烁模型", "0.5,6,场景.建筑.3号楼")]),
        item("1号楼属性", tip="在属性面板查看1号楼", actions=[("打开关联属性", "场景.建筑.1号楼")]),
        item("燃气干管属性", tip="在属性面板查看燃气干管",
             actions=[("打开关联属性", "场景.管线.燃气.燃气干管")]),
        item("返回", tip=BACK_TIP, actions=[RETURN]),
    ])
    top = column([
        item("视点", tip="东门、西门、中心广场、鸟瞰", children=views),
        item("图层", tip="显示或隐藏道路、建筑、绿地", children=layers),
        item("管线", tip="按分类开关管线，挖洞查看", children=pipes),
        item("标注", tip="道路名称与建筑名称", children=labels),
        item("设施", tip="闪烁模型与查看属性", children=facilities),
    ])
    # Picture buttons down the top right corner, their tips on the left.
    top.append(item("环线漫游", x=16, y=16, align=("右", "上"), tip="沿环路漫游", tip_pos="左",
                    actions=[("路径漫游", "环线漫游")], pictures=pics("flythrough"), width=0))
    top.append(item("全区鸟瞰", x=16, y=72, align=("右", "上"), tip="鸟瞰全区", tip_pos="左",
                    actions=[("移动到视点", "鸟瞰")], pictures=pics("birdview"), width=0))
    top.append(item("挖洞看管线", x=0, y=16, align=("中", "下"), tip="飞到中心广场，挖洞看地下管线",
                    tip_pos="上", actions=[("移动到视点", "中心广场"), ("挖洞", "无需参数")]))
    return item(MENU, children=top)

def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")

def write_item(it, level, counter, out, indent):
    counter[0] += 1
    pad = "    " * indent
    out.append(f"{pad}<MenuItem>")
    p = it["pictures"] or ["", "", ""]
    fields = [("ID", str(counter[0])), ("OutlineLevel", str(level)), ("Name", it["name"]),
              ("Location", f"{it['x']},{it['y']}"), ("AlignmentMode", ",".join(it["align"])),
              ("DefaultPicWidth", str(it["width"])), ("NormalPicPath", p[0]), ("HoverPicPath", p[1]),
              ("DownPicPath", p[2]), ("TextTip", it["tip"]), ("TextTipPos", it["tip_pos"])]
    for k, v in fields:
        out.append(f"{pad}    <{k}>{esc(v)}</{k}>" if v else f"{pad}    <{k}/>")
    if it["actions"]:
        out.append(f"{pad}    <Actions>")
        for name, param in it["actions"]:
            out.append(f"{pad}        <Action>{esc(name + ',' + param)}</Action>")
        out.append(f"{pad}    </Actions>")
    if it["children"]:
        out.append(f"{pad}    <MenuItems>")
        for c in it["children"]:
            write_item(c, level + 1, counter, out, indent + 2)
        out.append(f"{pad}    </MenuItems>")
    out.append(f"{pad}</MenuItem>")

def menu_xml():
    out = ['<?xml version="1.0" encoding="ANSI" standalone="yes"?>', "<VexaMenu>",
           "    <Version>100</Version>", "    <MenuItems>"]
    write_item(menu(), 0, [0], out, 2)
    out += ["    </MenuItems>", "</VexaMenu>", ""]
    return "\r\n".join(out)

# --- files -----------------------------------------------------------------------------------------

CONFIG = f"""[UI]
ShowSysUI=1
DefaultUIMenuFolder={MENU}
[Options]
ShowSweepLabel=1
ShowOtherLabel=1
"""

def main():
    district = os.path.join(HERE, "district")
    os.makedirs(district, exist_ok=True)
    with open(os.path.join(district, "district.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    with open(os.path.join(district, "district.zkproj"), "w", encoding="utf-8") as f:
        json.dump({"scene": "district.scene.json", "data": []}, f, indent=1)
        f.write("\n")
    folder = os.path.join(HERE, "UI", MENU)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, MENU + ".mnu"), "wb") as f:
        f.write(menu_xml().encode("gbk"))
    for stem, color, icon in PICTURES:
        for state, suffix in ((1, "normal"), (2, "hover"), (3, "down")):
            write_png(os.path.join(folder, f"{stem}-{suffix}.png"), 48, 48, round_button(48, color, icon, state))
    with open(os.path.join(HERE, "Config.ini"), "wb") as f:
        f.write(CONFIG.replace("\n", "\r\n").encode("gbk"))

if __name__ == "__main__":
    main()
