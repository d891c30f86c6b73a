#!/usr/bin/env python3
"""Writes the layouts of the building screens and their entries (run by hand
after a change; the .prefab files beside it are what the packer reads).

Sizes are in canvas units of the 1920 x 1080 reference; positions are the
anchored positions from the parent's centre unless a node says otherwise."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#5A3B1EFF"
PAPER = "#F4EBD9FF"
WHITE = "#FFFFFFFF"


def node(name, pos=(0, 0), size=(100, 100), comps=(), children=(), active=True, stretch=False, pivot=(0.5, 0.5),
         anchor=(0.5, 0.5), scale=None):
    rect = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": [0, 0] if stretch else list(size)}
    n = {"name": name, "active": active, "layer": 5, "rect": rect, "components": list(comps),
         "children": list(children)}
    if scale is not None:
        rect["scale"] = [scale, scale, scale]
    return n


def image(color=WHITE, sprite=None, ray=False, sliced=False, filled=None, aspect=False):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
        c["border"] = [24, 24, 24, 24]
    if filled:
        c["imageType"] = "Filled"
        c["fillMethod"] = filled
    if aspect:
        c["preserveAspect"] = True
    return c


def text(t="", size=30, color=INK, align="MiddleCenter", rich=False):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if rich:
        c["richText"] = True
    return c


def button(press=True):
    return {"type": "ButtonExtension", "ButtonPressAnimation": press}


def label(name, t, pos=(0, 0), size=(200, 50), fs=30, color=INK, align="MiddleCenter", rich=False, **kw):
    return node(name, pos, size, [text(t, fs, color, align, rich)], **kw)


def btn(name, caption, pos, size, color="#7CC242FF", fs=30, caption_name="Text", extra=(), sprite="UI/Common/btn_green",
        **kw):
    kids = [label(caption_name, caption, size=size, fs=fs, color=WHITE, stretch=True)] if caption is not None else []
    return node(name, pos, size, [image(color, sprite, True), button()], kids + list(extra), **kw)


def close_btn(name, pos):
    return node(name, pos, (90, 90), [image("#E57373FF", "UI/Common/btn_orange", True), button()],
                [label("X", "×", fs=54, color=WHITE, stretch=True)])


def icon(name, pos, size, sprite=None, color=WHITE):
    return node(name, pos, (size, size), [image(color, sprite, aspect=True)])


def gem(name, pos, size=40):
    return icon(name, pos, size, "UI/Texture/SmallIcon/103")


def scroll(name, pos, size, content_name, vertical=True, spacing=12, pad_child=None):
    group = {"type": "VerticalLayoutGroup" if vertical else "HorizontalLayoutGroup", "spacing": spacing,
             "childAlignment": 1 if vertical else 3, "childControlWidth": False, "childControlHeight": False,
             "childForceExpandWidth": False, "childForceExpandHeight": False}
    fit = {"type": "ContentSizeFitter"}
    fit["verticalFit" if vertical else "horizontalFit"] = 2  # preferred size
    content = node(content_name, (0, 0), (0, 0), [group, fit], stretch=False,
                   anchor=(0.5, 1) if vertical else (0, 0.5), pivot=(0.5, 1) if vertical else (0, 0.5))
    content["rect"]["anchorMin"] = [0, 1] if vertical else [0, 0]
    content["rect"]["anchorMax"] = [1, 1] if vertical else [0, 1]
    viewport = node("Viewport", comps=[image("#FFFFFF01", ray=True), {"type": "RectMask2D"}], children=[content],
                    stretch=True)
    sr = {"type": "ScrollRect", "content": "Viewport/" + content_name, "viewport": "Viewport",
          "horizontal": not vertical, "vertical": vertical}
    return node(name, pos, size, [sr], [viewport])


def binds(widgets):
    return {"type": "UIWidgetBinds", "widgets": [{"name": n, "kind": k, "path": p} for n, k, p in widgets]}


def panel(name, widgets, children, canvas_order=None):
    comps = [binds(widgets)]
    if canvas_order is not None:
        comps.insert(0, {"type": "Canvas", "sortingOrder": canvas_order})
    return node(name, comps=comps, children=children, stretch=True)


def entry(name, size, comps, children):
    return node(name, (0, 0), size, list(comps) + [{"type": "LayoutElement", "preferredWidth": size[0],
                                                     "preferredHeight": size[1]}], children)


def root_paths(tree):
    """Node fields name nodes by their path from the template's root: the
    scroll views' and sliders' relative names are made whole here."""
    def walk(n, at):
        for c in n["components"]:
            for key in ("content", "viewport", "fillRect"):
                if key in c and not c[key].startswith(at):
                    c[key] = at + c[key]
        for ch in n["children"]:
            walk(ch, at + ch["name"] + "/")
    for ch in tree["children"]:
        walk(ch, ch["name"] + "/")


def write(name, tree):
    root_paths(tree)
    with open(os.path.join(HERE, name + ".prefab"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False)
        f.write("\n")


def paths(tree, names, prefix=""):
    """name -> path below the root, for the nodes named in `names`."""
    found = {}

    def walk(n, at):
        for ch in n["children"]:
            p = at + "/" + ch["name"] if at else ch["name"]
            if ch["name"] in names and ch["name"] not in found:
                found[ch["name"]] = p
            walk(ch, p)
    walk(tree, prefix)
    return found


def bind_list(tree, kinds):
    where = paths(tree, set(kinds))
    missing = [n for n in kinds if n not in where]
    if missing:
        raise SystemExit("%s: no node for %s" % (tree["name"], missing))
    return [(n, k, where[n]) for n, k in kinds.items()]


def header(level_pos, name_pos, icon_pos, icon_size, up_pos, bg2_pos, bg2_size, up_tip_name, glow_name):
    return [
        node("BG2", bg2_pos, bg2_size, [image("#E8D5B0FF", "UI/Common/dialog_bg", sliced=True)]),
        icon("BuildingIcon", icon_pos, icon_size),
        label("BuildingName", "", name_pos, (415.7, 126), 44, align="MiddleLeft"),
        label("BuildingLevel", "", level_pos, (263.9, 115.6), 30, color="#8D6E63FF", align="MiddleLeft"),
        btn("UpGradeBtn", None, up_pos, (196.62, 96.84), extra=[
            node(glow_name, (0, 0), (220, 120), [image("#FFF59D80", "UI/Common/guide_ring", sliced=True)]),
            label(up_tip_name, "升级", size=(196, 96), fs=32, color=WHITE, stretch=True)]),
    ]


# ------------------------------------------------------------------ manufactory


def manufactory():
    tip = node("Tip", (0, 0), (940, 640), [image(PAPER, "UI/Common/dialog_bg", True, sliced=True)], [
        icon("TipIcon", (-330, 200), 150),
        label("TipTitle", "", (60, 240), (600, 60), 40, align="MiddleLeft"),
        node("TipTimerSlider", (60, 170), (560, 40), [{"type": "Slider", "fillRect": "Fill"}], [
            node("Back", comps=[image(WHITE, "UI/Common/bar_bg", sliced=True)], stretch=True),
            node("Fill", comps=[image("#7CC242FF", filled="Horizontal")], stretch=True)]),
        label("TipTimer", "00:00", (60, 120), (560, 44), 30),
        label("TipDes", "选择加速方式", (0, 60), (800, 44), 28, color="#8D6E63FF"),
        scroll("AccelateTipSV", (0, -150), (880, 330), "AccelateTipRoot", vertical=False, spacing=16),
        close_btn("TipCancelBtn", (440, 290)),
        btn("TipConfirmBtn", "", (0, -340), (10, 10), scale=0),
    ], scale=0)
    root = panel("UIManufactory", [], [
        node("BG", (-7.06, -10.87), (1541.12, 1010.8), [image(PAPER, "UI/Common/dialog_bg", True, sliced=True)]),
        *header((-331.8, -409.6), (-255, -369), (-205, 85), 591.8, (-29.89, -403.95), (-210, -383.86),
                (602.4, 187.65), "UpGradeTip", "UpdateBtnEffect"),
        node("SVLeftBG", (411, 16), (693.88, 957), [image("#FFF8EAFF", "UI/Common/dialog_bg", sliced=True)],
             [scroll("SVLeft", (0, 0), (670, 930), "ScrollViewLeft")]),
        node("SVRightBG", (-629, 0.46), (226.7, 944.39), [image("#FFF8EAFF", "UI/Common/dialog_bg", sliced=True)],
             [scroll("SVRight", (0, 0), (220, 920), "ScrollViewRight")]),
        close_btn("ExitBtn", (735, 470)),
        node("BlackMask", comps=[image("#000000A0", ray=True)], stretch=True, scale=0),
        tip,
    ])
    kinds = {"BG": "RectTransform", "BG2": "RectTransform", "ExitBtn": "Button", "ScrollViewLeft": "RectTransform",
             "ScrollViewRight": "RectTransform", "SVLeftBG": "RectTransform", "SVRightBG": "RectTransform",
             "SVLeft": "ScrollRect", "SVRight": "ScrollRect", "Tip": "RectTransform", "TipIcon": "Image",
             "TipCancelBtn": "Button", "TipConfirmBtn": "Button", "TipTitle": "Text", "TipTimer": "Text",
             "TipDes": "Text", "TipTimerSlider": "Slider", "AccelateTipRoot": "RectTransform",
             "AccelateTipSV": "ScrollRect", "BlackMask": "RectTransform", "BuildingName": "Text",
             "BuildingLevel": "Text", "BuildingIcon": "Image", "UpGradeBtn": "Button", "UpGradeTip": "Text",
             "UpdateBtnEffect": "SceneObject"}
    root["components"][0] = binds(bind_list(root, kinds))
    write("UIManufactory", root)

    write("ProductItem", entry("ProductItem", (660, 190), [image("#FFFFFFFF", "UI/Common/dialog_bg", sliced=True)], [
        node("BG", comps=[image("#FFF3DCFF", "UI/Common/dialog_bg", sliced=True)], stretch=True),
        icon("Icon", (-250, 10), 130),
        node("IconBG", (-205, -55), (70, 40), [image("#8D6E63FF", "UI/Common/bar_bg", sliced=True)],
             [label("ProductCount", "", size=(70, 40), fs=24, color=WHITE, stretch=True)]),
        label("ProductName", "", (-70, 55), (240, 50), 32, align="MiddleLeft"),
        node("Clock", (-170, 5), (34, 34), [image(WHITE, "UI/Texture/Accelerate/2", aspect=True)]),
        label("ProductMakeTime", "", (-50, 5), (200, 40), 26, color="#8D6E63FF", align="MiddleLeft"),
        node("StuffList", (0, -55), (280, 80), [{"type": "HorizontalLayoutGroup", "spacing": 6, "childAlignment": 3,
                                                   "childControlWidth": False, "childControlHeight": False,
                                                   "childForceExpandWidth": False, "childForceExpandHeight": False}]),
        btn("MakeBtn", None, (225, -10), (170, 90), extra=[label("MakeBtnTip", "制作", size=(170, 90), fs=30,
                                                                color=WHITE, stretch=True)]),
        node("Lock", (190, 0), (250, 150), [image("#00000060", "UI/Common/dialog_bg", sliced=True)], [
            label("LockTip", "", size=(250, 150), fs=26, color=WHITE, stretch=True)], scale=0),
    ]))
    write("ProductItemStuff", entry("ProductItemStuff", (120, 80), [], [
        icon("Icon", (-32, 0), 50),
        label("Count", "", (28, 0), (64, 36), 22, rich=True, align="MiddleLeft"),
        node("QuickGuideBtn", comps=[image("#FFFFFF01", ray=True), button(False)], stretch=True),
    ]))
    write("ProductMakingItem", entry("ProductMakingItem", (200, 200),
                                     [image("#FFF3DCFF", "UI/Common/dialog_bg", sliced=True)], [
        label("Empty", "空闲", fs=28, color="#C8B79AFF", size=(200, 60)),
        node("Info", comps=[image("#FFF8EAFF", "UI/Common/dialog_bg", sliced=True)], stretch=True, scale=0, children=[
            icon("Icon", (0, 30), 110),
            node("TimerSliderBG", (0, -42), (170, 26), [image(WHITE, "UI/Common/bar_bg", sliced=True)], [
                node("TimerSlider", comps=[image("#29B6F6FF", filled="Horizontal")], stretch=True)]),
            label("Timer", "", (0, -42), (170, 30), 22),
            btn("AccelerateBtn", "加速", (0, -80), (150, 46), "#29B6F6FF", 24),
            btn("CancelBuildBtn", "取消", (0, -80), (150, 46), "#E57373FF", 24, sprite="UI/Common/btn_orange"),
            btn("FinishedBtn", "收取", (0, -80), (150, 46), "#7CC242FF", 24),
        ]),
    ]))
    write("ProductTipItem", entry("ProductTipItem", (270, 310), [], [
        node("Bg", comps=[image(WHITE, "UI/Texture/Accelerate/bg_0")], stretch=True),
        icon("Icon", (0, 80), 110),
        label("des", "", (0, -5), (250, 50), 26),
        btn("Btn", None, (0, -100), (220, 80), extra=[
            label("BtnNormalText", "", size=(220, 80), fs=26, color=WHITE, stretch=True),
            node("BtnDiamond", (0, 0), (220, 80), [], [gem("Gem", (-50, 0), 44),
                                                       label("BtnDiamondText", "", (20, 0), (110, 60), 30,
                                                             color=WHITE)])]),
    ]))


# ------------------------------------------------------------------ building upgrade


def building():
    tip = node("Tip", (0, 0), (760, 420), [image(PAPER, "UI/Common/dialog_bg", True, sliced=True)], [
        label("Msg", "花费钻石补齐材料？", (0, 90), (680, 80), 34),
        node("TipConfirmBtn", (140, -100), (240, 96), [image("#7CC242FF", "UI/Common/btn_green", True), button()], [
            node("Layout", (0, 0), (240, 96), [], [gem("Icon", (-45, 0), 48),
                                                    label("Text", "", (25, 0), (120, 70), 34, color=WHITE)])]),
        btn("TipCancelBtn", "取消", (-140, -100), (240, 96), "#E57373FF", 32, sprite="UI/Common/btn_orange"),
    ], scale=0)
    root = panel("UIBuilding", [], [
        node("ExitBtnBG", comps=[image("#00000001", ray=True), button(False)], stretch=True),
        node("BG", (0, 0), (1500, 960), [image(PAPER, "UI/Common/dialog_bg", True, sliced=True)], [
            label("Title", "建筑升级", (0, 420), (600, 70), 44),
            icon("BuildingIconCurLv", (-420, 170), 300),
            label("BuildingNameCurLv", "", (-420, -60), (520, 150), 30, rich=True),
            label("VerticalArrow", "➜", (0, 170), (120, 120), 90, color="#FFB300FF"),
            icon("BuildingIconNextLv", (420, 170), 300),
            label("BuildingNameNextLv", "", (420, -60), (520, 150), 30, rich=True),
            label("BuildingDes", "", (0, -150), (1200, 40), 26, color="#8D6E63FF"),
            node("BuildingItemRoot", (-70, -300), (1120, 300), [{"type": "HorizontalLayoutGroup", "spacing": 16,
                                                                  "childAlignment": 4, "childControlWidth": False,
                                                                  "childControlHeight": False,
                                                                  "childForceExpandWidth": False,
                                                                  "childForceExpandHeight": False}]),
            btn("UpdateBtn", "升级", (610, -300), (220, 100), fs=36),
            node("CantUpdateBtn", (610, -300), (220, 100), [image("#FB8C00FF", "UI/Common/btn_orange", True), button()],
                 [label("Caption", "一键补齐", (0, 22), (220, 44), 26, color=WHITE),
                  node("Layout", (0, -20), (220, 50), [], [gem("Icon", (-40, 0), 40),
                                                           label("Text", "", (20, 0), (110, 46), 30, color=WHITE)])]),
            btn("ChangeBuildingLBtn", "‹", (-700, 170), (70, 120), "#B9A27EFF", 60),
            btn("ChangeBuildingRBtn", "›", (700, 170), (70, 120), "#B9A27EFF", 60),
            close_btn("ExitBtn", (705, 435)),
        ]),
        node("CloseQuickGuideBtn", comps=[image("#00000001", ray=True), button(False)], stretch=True, scale=0),
        node("QuickGuideBtn", (0, 0), (460, 130), [image("#FFFDE7FF", "UI/Common/dialog_bg", True, sliced=True),
                                                    button()],
             [label("QuickGuideText", "", (0, 12), (430, 70), 26), label("Go", "点击前往", (0, -40), (430, 36), 22,
                                                                       color="#FB8C00FF")], scale=0),
        tip,
    ])
    kinds = {"ExitBtn": "Button", "ExitBtnBG": "Button", "BuildingNameCurLv": "Text", "BuildingNameNextLv": "Text",
             "BuildingIconCurLv": "Image", "BuildingIconNextLv": "Image", "BuildingDes": "Text", "Title": "Text",
             "BuildingItemRoot": "RectTransform", "UpdateBtn": "Button", "CantUpdateBtn": "Button",
             "Tip": "RectTransform", "TipConfirmBtn": "Button", "TipCancelBtn": "Button", "QuickGuideBtn": "Button",
             "QuickGuideText": "Text", "CloseQuickGuideBtn": "Button", "ChangeBuildingLBtn": "Button",
             "ChangeBuildingRBtn": "Button", "VerticalArrow": "RectTransform"}
    root["components"][0] = binds(bind_list(root, kinds))
    write("UIBuilding", root)
    write("BuildingItem", entry("BuildingItem", (250, 300), [image("#FFF3DCFF", "UI/Common/dialog_bg", sliced=True)], [
        icon("Icon", (0, 60), 130),
        label("Name", "", (0, -20), (240, 40), 28),
        label("Count", "", (0, -60), (240, 40), 28, rich=True),
        btn("UseBtn", "提交", (0, -115), (200, 64), fs=28),
        node("CantUseBtn", (0, -115), (200, 64), [image("#FB8C00FF", "UI/Common/btn_orange", True), button()],
             [gem("Gem", (-45, 0), 40), label("CantUseBtnMoney", "", (20, 0), (110, 56), 28, color=WHITE)]),
        node("InfoBtn", (95, 120), (50, 50), [image("#29B6F6FF", "UI/Common/btn_green", True), button()],
             [label("I", "?", fs=32, color=WHITE, stretch=True)]),
        node("UseTip", (0, -110), (90, 90), [image("#7CC242FF", "UI/Common/btn_green")],
             [label("Mark", "✓", fs=56, color=WHITE, stretch=True)], scale=0),
        node("UseEffect", (0, 60), (170, 170), [image("#FFF59D80", "UI/Common/guide_ring", sliced=True)],
             active=False),
    ]))


# ------------------------------------------------------------------ canteen


def canteen():
    eat = node("EatPanel", (-623.5, -338.5), (315.14, 321.6), [image("#FFF8EAFF", "UI/Common/dialog_bg", True,
                                                                     sliced=True)], [
        node("StartEatBtn", (0, 80), (270, 110), [image("#7CC242FF", "UI/Common/btn_green", True), button()], [
            label("Caption", "开饭", (-40, 0), (140, 60), 34, color=WHITE),
            icon("Energy", (45, 0), 44, "UI/Texture/SmallIcon/102"),
            label("StartEatBtnEnergyTip", "0", (100, 0), (80, 60), 30, color=WHITE)]),
        node("AdvBtn", (0, -70), (270, 110), [image("#FB8C00FF", "UI/Common/btn_orange", True), button()], [
            label("Caption", "看广告加餐", (0, 22), (270, 44), 26, color=WHITE),
            icon("Energy", (-30, -22), 36, "UI/Texture/SmallIcon/102"),
            label("AdvRaiseEnergyTip", "", (20, -22), (80, 44), 28, color=WHITE)]),
    ], scale=0)
    root = panel("UICanteen", [], [
        node("BG", (-1.79, -11.5), (1558.18, 1038.6), [image(PAPER, "UI/Common/dialog_bg", True, sliced=True)]),
        *header((-344.4, -409.6), (-267.6, -369), (-222, 55), 483.6, (-29.89, -403.95), (-212.3, -383.86),
                (602.4, 187.65), "UpGradeBtnTip", "UpGradeBtnEffect"),
        node("SVLeftBG", (411, 16), (693.88, 957), [image("#FFF8EAFF", "UI/Common/dialog_bg", sliced=True)],
             [scroll("SVLeft", (0, 0), (670, 930), "ScrollViewLeft")]),
        node("SVRightBG", (-622, 130.82), (226.7, 683.42), [image("#FFF8EAFF", "UI/Common/dialog_bg", sliced=True)],
             [scroll("SVRight", (0, 0), (220, 660), "ScrollViewRight")]),
        eat,
        btn("ToKitchenBtn", None, (-628.5, -260.5), (119.45, 122.42), "#FFFFFFFF",
            extra=[icon("Kitchen", (0, 8), 96, "UI/Texture/Icon/5103"),
                   label("Caption", "厨房", (0, -48), (120, 34), 24)], sprite="UI/Common/btn_green"),
        close_btn("ExitBtn", (745, 480)),
    ])
    kinds = {"BG": "RectTransform", "BG2": "RectTransform", "SVLeftBG": "RectTransform", "SVRightBG": "RectTransform",
             "ExitBtn": "Button", "ScrollViewLeft": "RectTransform", "ScrollViewRight": "RectTransform",
             "SVLeft": "ScrollRect", "SVRight": "ScrollRect", "BuildingName": "Text", "BuildingLevel": "Text",
             "BuildingIcon": "Image", "EatPanel": "RectTransform", "StartEatBtn": "Button", "AdvBtn": "Button",
             "AdvRaiseEnergyTip": "Text", "StartEatBtnEnergyTip": "Text", "ToKitchenBtn": "Button",
             "UpGradeBtn": "Button", "UpGradeBtnEffect": "SceneObject", "UpGradeBtnTip": "Text"}
    root["components"][0] = binds(bind_list(root, kinds))
    write("UICanteen", root)
    write("FoodItem", entry("FoodItem", (660, 170), [], [
        node("BG", comps=[image("#FFF3DCFF", "UI/Common/dialog_bg", sliced=True)], stretch=True),
        icon("Icon", (-250, 0), 130),
        label("FoodName", "", (-70, 40), (240, 50), 32, align="MiddleLeft"),
        icon("FoodEnergyIcon", (-165, -25), 40, "UI/Texture/SmallIcon/102"),
        label("FoodEnergy", "", (-60, -25), (160, 44), 28, color="#F9A825FF", align="MiddleLeft"),
        node("FoodCountBG", (-205, -55), (70, 40), [image("#8D6E63FF", "UI/Common/bar_bg", sliced=True)]),
        label("FoodCount", "", (-205, -55), (70, 40), 24, color=WHITE),
        btn("EatBtn", None, (225, 15), (170, 80), extra=[label("EatBtnTip", "上桌", size=(170, 80), fs=30,
                                                              color=WHITE, stretch=True)]),
        btn("QuickSkipBtn", "去获取", (225, -55), (150, 44), "#29B6F6FF", 22),
        node("Lock", (190, 0), (250, 150), [image("#00000060", "UI/Common/dialog_bg", sliced=True)], [
            label("LockTip", "", size=(250, 150), fs=26, color=WHITE, stretch=True)], scale=0),
    ]))
    write("TableFoodItem", entry("TableFoodItem", (200, 200), [image("#FFF3DCFF", "UI/Common/dialog_bg",
                                                                       sliced=True)], [
        label("Empty", "空位", fs=28, color="#C8B79AFF", size=(200, 60)),
        icon("Icon", (0, 10), 130),
        node("CancelBtn", (70, 70), (56, 56), [image("#E57373FF", "UI/Common/btn_orange", True), button()],
             [label("X", "×", fs=40, color=WHITE, stretch=True)]),
    ]))


# ------------------------------------------------------------------ farm


def farm():
    plant = node("PlantPanel", (0, 0), (760, 230), [image("#F4EBD9EE", "UI/Common/dialog_bg", True, sliced=True)],
                 [scroll("ScrollView", (0, 0), (720, 200), "ScrollViewContainer", vertical=False, spacing=14)],
                 anchor=(0.5, 0))
    collect = node("CollectPanel", (0, 0), (230, 230), [image("#F4EBD9EE", "UI/Common/dialog_bg", True,
                                                               sliced=True)],
                   [node("CollectRoot", (0, 0), (180, 200))], anchor=(0.5, 0), active=False)
    root = panel("UIFarm", [], [
        node("StaticRoot", (0, 160), (900, 260), [], [plant, collect, close_btn("ExitBtn", (420, 230))],
             anchor=(0.5, 0), pivot=(0.5, 0)),
        node("MoveRoot", comps=[], stretch=True, active=False),
        node("CloseProductInfoTipBtn", comps=[image("#00000001", ray=True), button(False)], stretch=True, scale=0),
        node("ProductInfoTip", (0, 0), (320, 120), [image("#FFFDE7FF", "UI/Common/dialog_bg", sliced=True)], [
            label("ProductName", "", (0, 22), (300, 44), 30),
            label("ProductTime", "", (0, -26), (300, 40), 26, color="#8D6E63FF")], scale=0),
        node("TestImg", (0, 0), (10, 10), [], active=False),
    ])
    kinds = {"ExitBtn": "Button", "ScrollViewContainer": "RectTransform", "ScrollView": "ScrollRect",
             "StaticRoot": "SceneObject", "MoveRoot": "SceneObject", "PlantPanel": "RectTransform",
             "CollectPanel": "RectTransform", "CollectRoot": "RectTransform", "ProductName": "Text",
             "ProductTime": "Text", "ProductInfoTip": "RectTransform", "CloseProductInfoTipBtn": "Button",
             "TestImg": "SceneObject"}
    root["components"][0] = binds(bind_list(root, kinds))
    write("UIFarm", root)
    # The dragged cell follows the finger: its cell turns the follower on when the drag begins.
    # A cell's picture wiggles now and then: it is there to be dragged onto a field.
    shake = {"type": "Animator", "clips": [{"name": "FarmItemShake", "length": 1.6, "loop": True, "tracks": [
        {"path": "Icon", "property": "anchoredPosition.x",
         "keys": [[0, 0], [0.08, -7], [0.16, 7], [0.24, -6], [0.32, 5], [0.4, -3], [0.48, 0], [1.6, 0]]}]}]}
    write("FarmItem", entry("FarmItem", (150, 180), [image(WHITE, "UI/Common/dialog_bg", True, sliced=True),
                                                     {"type": "FollowDragPos", "enabled": False}, shake], [
        icon("Icon", (0, 20), 110),
        label("Name", "", (0, -55), (150, 36), 24),
        node("ItemCount", (45, 55), (60, 36), [image("#8D6E63FF", "UI/Common/bar_bg", sliced=True)],
             [label("Text", "", fs=22, color=WHITE, stretch=True)]),
        node("MsgBtn", (-55, 65), (44, 44), [image("#29B6F6FF", "UI/Common/btn_green", True), button()],
             [label("I", "?", fs=28, color=WHITE, stretch=True)]),
    ]))


if __name__ == "__main__":
    manufactory()
    building()
    canteen()
    farm()
