#!/usr/bin/env python3
"""Writes the game's authored data (board, piece shapes, difficulty bands, themes, star box, popups,
timings, particles) as JSON into assets/data/, and checks the rules the game relies on while doing so.

Usage: python3 tools/assets/gen_data.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_art  # noqa: E402  (the themes' looks and file names live with the art)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "assets", "data")
ART = os.path.join(ROOT, "assets", "art")


def dump(name, obj):
    with open(os.path.join(DATA, name), "w", encoding="utf-8") as fh:
        json.dump(obj, fh, indent=2, ensure_ascii=False)
        fh.write("\n")


def art(name):
    assert os.path.exists(os.path.join(ART, name)), "missing picture " + name
    return "art/" + name


def shape(text):
    """'X.|.X' -> TilesShape: rows separated by '|', 'X' a set cell."""
    rows = text.split("|")
    assert len({len(r) for r in rows}) == 1, text
    return {"rows": [{"cols": [c == "X" for c in r]} for r in rows]}


def count(s):
    return sum(c for r in s["rows"] for c in r["cols"])


# ---------------------------------------------------------------- board

BOARD_ROWS = BOARD_COLS = 8
board = {
    "tileData": shape("|".join(["X" * BOARD_COLS] * BOARD_ROWS)),
    "verticalPaddingTop": 20,
    "verticalPaddingBot": 10,
    "horizontalPadding": 12,
    "tileXSize": 120,
    "tileYSize": 120,
    "tileXOffset": 0,
    "tileYOffset": 29,
    "frame": art("board_frame.svg"),
    "cell": {
        "background": art("cell_normal.svg"),
        "litBackground": art("cell_lit.svg"),
        "deactiveColor": "#ffffffff",
        "activeColor": "#bff2ffff",
        "tutorialHighlight": art("cell_highlight.svg"),
        "maxAlpha": 0.4,
        "pulsePeriod": 1.0,
    },
    "tile": {
        "size": 112,
        "darkOverlay": art("tile_dark_overlay.svg"),
        "starBadgeOffset": [0, -42],
        "starBadgeSize": [108, 36],
    },
}

# ---------------------------------------------------------------- pieces

SHAPES = [
    ["X"],
    ["XX", "X|X", "X.|.X", ".X|X."],
    ["XXX", "X|X|X", "XX|X.", "XX|.X", "X.|XX", ".X|XX"],
    ["XXXX", "X|X|X|X", "XX|XX",
     "XXX|.X.", ".X|XX|.X", ".X.|XXX", "X.|XX|X.",
     "X.|X.|XX", "XXX|X..", "XX|.X|.X", "..X|XXX",
     ".X|.X|XX", "X..|XXX", "XX|X.|X.", "XXX|..X",
     ".XX|XX.", "X.|XX|.X", "XX.|.XX", ".X|XX|X."],
]
pieces = {"tileShapes": []}
for k, group in enumerate(SHAPES):
    shapes = [shape(s) for s in group]
    assert all(count(s) == k + 1 for s in shapes), group
    assert len({json.dumps(s) for s in shapes}) == len(shapes), "duplicate shape in size %d" % (k + 1)
    pieces["tileShapes"].append({"tilesShapes": shapes})
pieces["tray"] = {"slots": 3, "slotPicture": art("tray_slot.svg"), "slotSpacing": 340, "waitToShowRotateTut": 6,
                  "obstacleInterval": 10, "rotatedBadge": art("rotated_badge.svg"), "rotatedBadgeSize": 64}

# ---------------------------------------------------------------- difficulty bands

def band(score_below, rate, types, dup=2, obstacle=0, from_match=0):
    return {"scoreBelow": score_below, "shapeRate": rate, "types": types, "duplicateItem": dup,
            "obstacleHealth": obstacle, "setDefaultFromMatch": from_match}


EASY = [
    band(60, [3, 6, 4, 2], 4),
    band(150, [2, 5, 5, 3], 4),
    band(300, [2, 4, 5, 4], 5, obstacle=1),
    band(600, [2, 4, 5, 5], 5, obstacle=2),
    band(1000, [1, 3, 5, 6], 6, obstacle=3),
    band(-1, [1, 3, 5, 6], 6, obstacle=4),
]
NORMAL = [
    band(50, [2, 5, 5, 3], 5),
    band(150, [2, 4, 5, 4], 5, obstacle=1, from_match=10),
    band(350, [1, 4, 5, 5], 6, obstacle=2, from_match=30),
    band(700, [1, 3, 5, 6], 6, obstacle=3),
    band(1200, [1, 3, 4, 6], 7, obstacle=3),
    band(-1, [1, 3, 4, 6], 7, obstacle=4),
]
HARD = [
    band(100, [1, 3, 5, 6], 6, obstacle=2),
    band(400, [1, 3, 4, 6], 7, obstacle=3),
    band(-1, [1, 2, 4, 7], 7, obstacle=4),
]
FORCE_NORMAL = [dict(b) for b in NORMAL]


def check_bands(name, bands):
    assert bands[-1]["scoreBelow"] == -1, name + ": the last band must have scoreBelow -1"
    below = [b["scoreBelow"] for b in bands[:-1]]
    assert below == sorted(below) and all(v >= 0 for v in below), name + ": scoreBelow must rise"
    for b in bands:
        assert 1 <= b["types"] <= 7, name + ": types must stay within 1..7 (kind 8 is the tutorial's)"
        assert b["types"] * b["duplicateItem"] >= 4, name + ": a 4-tile piece must be fillable"
        assert len(b["shapeRate"]) == 4 and all(w > 0 for w in b["shapeRate"]), name + ": every size needs weight"
        assert 0 <= b["obstacleHealth"] <= 4, name + ": obstacles have 1..4 health"


difficulties = {}
for key, bands in (("easy", EASY), ("normal", NORMAL), ("hard", HARD), ("forceNormal", FORCE_NORMAL)):
    check_bands(key, bands)
    difficulties[key] = {"difficultiesData": bands}

# ---------------------------------------------------------------- themes

OBSTACLE_COLOURS = ["#d9a066", "#c98a4b", "#a7b0c0", "#8e9bb5"]
themes = {"defaultThemeIndex": 2, "themes": [], "obstacleTheme": {"obstacles": []}, "offColor": "#8a8fa0ff",
          "offMaterial": "grey"}
THEME_UI = {
    "meadow": {"background": "#5b3fd9", "board": "#4a2fb0", "accent": "#ffc93c", "text": "#ffffff",
               "streakText": "#ffe066"},
    "ocean": {"background": "#1f5fbf", "board": "#0e3f80", "accent": "#36d1dc", "text": "#ffffff",
              "streakText": "#7df9ff"},
    "dream": {"background": "#8a4fd8", "board": "#5a3aa8", "accent": "#ffa3d7", "text": "#ffffff",
              "streakText": "#fff08a"},
}
for t, theme in enumerate(gen_art.THEMES):
    tid = theme["id"]
    configs = []
    for k, (body, _, _) in enumerate(gen_art.BODIES):
        configs.append({
            "icon": art("creature_%s_%d_%s.svg" % (tid, k + 1, body)),
            "scoreEffectName": "glimmet_%s_%d" % (tid, k + 1),
            "effectName": "release_%s_%d" % (tid, k + 1),
            "effectColour": theme["colours"][k] + "ff",
            "body": body,
        })
    themes["themes"].append({
        "index": t, "id": tid, "name": theme["name"], "style": theme["style"], "colours": THEME_UI[tid],
        "tileConfigs": configs,
        "starSprs": [art("star_badge_%s_%d.svg" % (tid, n)) for n in range(1, 5)],
    })
for h in range(1, 5):
    themes["obstacleTheme"]["obstacles"].append({
        "health": h, "obstacleSpr": art("obstacle_%d.svg" % h), "effectName": "obstacle_hit_%d" % h,
        "effectColour": OBSTACLE_COLOURS[h - 1] + "ff",
    })
for th in themes["themes"]:
    assert len(th["tileConfigs"]) >= 8, "the tutorial uses creature kind 8"

# ---------------------------------------------------------------- star box

starbox = {
    "starBoxStarsNeed": [5, 10, 15, 20, 25, 30, 40],
    "rewardRotateMin": 3,
    "rewardRotateMax": 7,
    "rewardCoin": 0,
    "progressFillDuration": 0.12,
    "sprNotOpen": art("starbox_bg_not_open.svg"),
    "sprCanOpen": art("starbox_bg_can_open.svg"),
    "boxClosed": art("starbox_closed.svg"),
    "boxFilling": art("starbox_filling.svg"),
    "boxOpen": art("starbox_open.svg"),
    "star": art("star.svg"),
    "progressBarBg": art("progress_bar_bg.svg"),
    "progressBarFill": art("progress_bar_fill.svg"),
    "clips": {
        "animClipJumpBox": {"length": 0.4, "loop": False, "keys": [
            {"t": 0.0, "y": 0, "scale": 1.0, "rotation": 0},
            {"t": 0.15, "y": 28, "scale": 1.08, "rotation": -6},
            {"t": 0.3, "y": 0, "scale": 0.96, "rotation": 4},
            {"t": 0.4, "y": 0, "scale": 1.0, "rotation": 0}]},
        "animClipPumpBox": {"length": 0.8, "loop": True, "keys": [
            {"t": 0.0, "y": 0, "scale": 1.0, "rotation": 0},
            {"t": 0.4, "y": 0, "scale": 1.1, "rotation": 0},
            {"t": 0.8, "y": 0, "scale": 1.0, "rotation": 0}]},
        "animClipIdle": {"length": 1.2, "loop": True, "keys": [
            {"t": 0.0, "y": 0, "scale": 1.0, "rotation": -4, "sprite": "boxFilling"},
            {"t": 0.6, "y": 10, "scale": 1.04, "rotation": 4, "sprite": "boxFilling"},
            {"t": 1.2, "y": 0, "scale": 1.0, "rotation": -4, "sprite": "boxFilling"}]},
        "animClipOpen": {"length": 0.8, "loop": False, "keys": [
            {"t": 0.0, "y": 0, "scale": 1.0, "rotation": 0, "sprite": "boxFilling"},
            {"t": 0.25, "y": -10, "scale": 0.85, "rotation": 0, "sprite": "boxFilling"},
            {"t": 0.4, "y": 30, "scale": 1.25, "rotation": 0, "sprite": "boxOpen"},
            {"t": 0.8, "y": 0, "scale": 1.0, "rotation": 0, "sprite": "boxOpen"}]},
    },
    "popup": {"durationAnim": 0.3, "delaySpawnReward": 0.4, "delayOpen": 1.0, "startingY": 200, "offsetX": 400},
    "objReward": {"durationAnim": 0.3, "delayAnim": 0.6, "sprReward": [art("coin.svg"), art("rotate_icon.svg")]},
}
assert all(n > 0 for n in starbox["starBoxStarsNeed"])

# ---------------------------------------------------------------- popups

BTN = {"green": art("button_green.svg"), "blue": art("button_blue.svg"), "orange": art("button_orange.svg"),
       "grey": art("button_grey.svg")}
PANEL = {"panel": art("popup_panel.svg"), "header": art("popup_header.svg"), "close": art("close_button.svg")}


def popup(type_name, value, cls, template, order, back, base, texts=None, labels=None, pictures=None, **extra):
    row = {"type": type_name, "value": value, "template": template, "class": cls, "order": order,
           "isBackClose": back, "base": base}
    if base == "AnimPopupBase":
        row["durationAnim"] = 0.3
    row["texts"] = texts or {}
    row["labels"] = labels or {}
    row["pictures"] = pictures or {}
    row.update(extra)
    return row


popups = {"configs": [
    popup("GAME_OVER", 0, "GameOverPopup", "GameOverPU", 50, True, "AnimPopupBase",
          labels={"title": "Game Over", "txtScoreInfo": "New Best Score!", "txtNormalScoreInfo": "Your score",
                  "continue": "Continue"},
          pictures=dict(PANEL, trophy=art("trophy.svg"), crown=art("crown.svg"), star=art("star.svg"), continueButton=BTN["green"],
                        continueIcon=art("continue_icon.svg"))),
    popup("PAUSE_MENU", 1, "PausePopup", "SettingsPU", 20, True, "AnimPopupBase",
          texts={"versionPrefix": "Version ", "resetRefused": "Complete tutorial first"},
          labels={"title": "Settings", "sound": "Sound", "vibration": "Vibration", "reset": "Restart",
                  "guide": "How to play", "rate": "Rate us", "policy": "Privacy Policy", "terms": "Terms of Use",
                  "recommendedApp": "More games"},
          pictures=dict(PANEL, soundOn=art("sound_on.svg"), soundOff=art("sound_off.svg"),
                        vibrateOn=art("vibration_on.svg"), vibrateOff=art("vibration_off.svg"),
                        reset=art("retry_icon.svg"), guide=art("guide_icon.svg"), rate=art("rate_icon.svg"),
                        policy=art("policy_icon.svg"), terms=art("terms_icon.svg"), button=BTN["blue"])),
    popup("GUIDE_MENU", 2, "GuidePopup", "GuidePU", 30, True, "AnimPopupBase",
          labels={"title": "How to play", "ok": "OK", "entries": [
              "Drag blocks onto the board",
              "Line up 3 or more of the same glimmet to release them",
              "Keep matching move after move to build a streak",
              "Break obstacles to fill the star box"]},
          pictures=dict(PANEL, okButton=BTN["green"]),
          listGroups=[{"tiles": 3}, {"tiles": 3}, {"tiles": 3}, {"tiles": 3}],
          delayFromOpenPopup=0.5, scaleObjDuration=0.35, textDelay=0.1, btnDelay=0.3),
    popup("TUTORIAL_COMPLETE", 4, "TutorialPopup", "TutorialCompletePU", 55, True, "AnimPopupBase",
          labels={"title": "Well done!", "objText": "Tap to continue"},
          pictures=dict(PANEL, crown=art("crown.svg"), glow=art("glow.svg"))),
    popup("NEW_VERSION", 5, "NewVersionPU", "NewVersionPU", 95, False, "AnimPopupBase",
          texts={"title": "New Version", "content": "New version has come! Please go app store to update the game."},
          labels={"update": "Update"},
          pictures=dict(PANEL, button=BTN["green"])),
    popup("NOTI_TOAST", 7, "NotiToast", "NotiToast", 100, False, "PopupBase",
          texts={"comingSoon": "Coming Soon", "completeTutorialFirst": "Complete tutorial first",
                 "collectStarsPrefix": "Collect ", "collectStarsSuffix": " stars to open box"},
          pictures={"background": art("toast_bg.svg")},
          animDuration=1.0, fadeDuration=0.5, delayFade=0.5, delayTime=1.0, yDeltaPos=150),
    popup("RATING_GAME", 8, "RatingPopup", "RatingPU", 40, True, "AnimPopupBase",
          labels={"title": "Enjoying the game?", "text": "Tell us with a few stars!", "rate": "Rate now",
                  "later": "Later"},
          pictures=dict(PANEL, star=art("star.svg"), rateButton=BTN["orange"], laterButton=BTN["grey"])),
    popup("CLAIM_ROTATE", 9, "PClaimRotate", "ClaimRotatePU", 80, True, "PopupBase",
          texts={"quantityFormat": "x {0}"},
          labels={"goTapToContinue": "Tap to continue"},
          pictures={"card": art("rotate_card.svg"), "glow": art("glow.svg"), "dim": art("overlay_dark.svg")},
          imgCardStartScale=0.4, maxUICardScale=1.4, timeToMaxUIScale=0.45, timeToNormalScale=0.45,
          timeToNormalTxtQuantity=0.1, txtQuantityStartScale=1.5, punchScale=[0.15, 0.15, 0], durationPunch=0.5,
          vibrato=6, elasticiity=0.5, timeWaitNextPunch=0.5),
    popup("NEW_BEST", 10, "NewbestPU", "NewBestPU", 60, True, "AnimPopupBase",
          labels={"title": "New Best!", "claim": "Claim", "claimDouble": "Claim x2", "tutorialButton": "Awesome!",
                  "rewardPrefix": "x"},
          pictures=dict(PANEL, trophy=art("trophy.svg"), rotate=art("rotate_icon.svg"), claimButton=BTN["blue"],
                        claimDoubleButton=BTN["green"], video=art("ad_video_icon.svg"), tutorialButton=BTN["green"]),
          reward=100, delayStart=1.0, scaleDownTime=0.45, delayObjs=0.07,
          startingAnim={"length": 0.6, "keys": [
              {"t": 0.0, "bannerScale": 0.0, "trophyScale": 0.0, "scoreScale": 0.0},
              {"t": 0.3, "bannerScale": 1.1, "trophyScale": 0.6, "scoreScale": 0.0},
              {"t": 0.45, "bannerScale": 1.0, "trophyScale": 1.15, "scoreScale": 1.1},
              {"t": 0.6, "bannerScale": 1.0, "trophyScale": 1.0, "scoreScale": 1.0}]}),
    popup("AD_ERROR", 11, "AdErrorPopup", "AdErrorPU", 85, True, "AnimPopupBase",
          texts={"withNetwork": "Loading ad...", "noNetwork": "No internet connection"},
          labels={"ok": "OK"},
          pictures=dict(PANEL, objIconNoNetwork=art("no_network_icon.svg"), objIconNoAd=art("no_ad_icon.svg"),
                        button=BTN["blue"])),
    popup("OUT_OF_ROTATE", 12, "OutOfRotatePU", "OutOfRotatePU", 45, True, "AnimPopupBase",
          texts={"analyticsEvent": "OutOfRotateClick"},
          labels={"text": "Out of rotations!", "button": "+1"},
          pictures={"bubble": art("tutorial_textbox.svg"), "imgArrow": art("tutorial_pointer.svg"),
                    "button": BTN["green"], "video": art("ad_video_icon.svg"), "rotate": art("rotate_icon.svg")},
          xSideLeftPivot=0.3, xSideRightPivot=0.8, rotateRewarded=1, adSourceCalled=3),
    popup("OUT_OF_SPACE", 13, "OutOfSpacePU", "OutOfSpacePU", 50, False, "PopupBase",
          labels={"objText": "Out of space!"},
          pictures={"dim": art("overlay_dark.svg"), "banner": art("popup_header.svg")},
          startDelay=0.5, startFadeDuration=0.5, animDuration=1.0, fadeDuration=0.5, delayFade=0.5, delayTime=1.0,
          yDeltaPos=150),
    popup("LOADING_AD", 14, "PopupBase", "LoadingAdCover", 110, False, "PopupBase",
          pictures={"dim": art("overlay_dark.svg"), "icon": art("ad_video_icon.svg")}),
    popup("MENU", 17, "MenuPU", "MenuPU", 10, True, "AnimPopupBase",
          texts={"leaderboardToast": "Coming Soon"},
          labels={"title": "Paused", "settings": "Settings", "leaderboard": "Leaderboard"},
          pictures={"panel": art("menu_panel.svg"), "logo": art("splash_logo.svg"), "settings": art("settings_icon.svg"),
                    "leaderboard": art("leaderboard_icon.svg"), "dim": art("overlay_dark.svg")},
          slideExtra=55),
    popup("STAR_BOX", 18, "StarBoxPU", "StarBoxPU", 70, True, "AnimPopupBase",
          texts={"rewardPrefix": "x"},
          labels={"tapToContinue": "Tap to open", "claim": "Claim", "claimDouble": "Claim x2"},
          pictures=dict(PANEL, box=art("starbox_filling.svg"), boxOpen=art("starbox_open.svg"),
                        imgBtnVideo=BTN["green"], imgBtnDouble=BTN["blue"], video=art("ad_video_icon.svg"),
                        glow=art("glow.svg"))),
]}
values = [c["value"] for c in popups["configs"]]
assert sorted(values) == sorted(set(values)) and not {3, 6, 15, 16} & set(values)
assert {c["type"] for c in popups["configs"] if not c["isBackClose"]} == \
    {"LOADING_AD", "OUT_OF_SPACE", "NOTI_TOAST", "NEW_VERSION"}

# ---------------------------------------------------------------- timings

timings = {
    "board": {"createTileDuration": 0.3, "highlightPulsePeriod": 1.0, "highlightMaxAlpha": 0.4},
    "glimmetsEffectConfig": {
        "duration": 0.45, "easeType": "OutQuad", "lengthEffectFactor": 0.1,
        "deltaMinPosStartX": 500, "deltaMaxPosStartX": 700, "deltaMinPosStartY": 500, "deltaMaxPosStartY": 700,
        "deltaMinPosFinalX": 200, "deltaMaxPosFinalX": 400, "deltaMinPosFinalY": 200, "deltaMaxPosFinalY": 400,
        "addInTime": 0.15, "lengthEffectFactorDuration": 0.001, "countEffect": 0.3, "delaySpreadEffect": 0.5},
    "piece": {"appearDuration": 0.3, "appearEase": "OutBack", "rotateSlideDuration": 0.2, "rotateSlideEase": "OutSine",
              "turnOffAlpha": 0.6, "scaleOff": 0.7, "dragLift": 300},
    "score": {"startStreakDur": 6, "deltaStreakDur": 0.5, "minStreakDur": 2, "streakEffectDur": 0.2,
              "minOffStreakTime": 0.5, "scoreEase": "Linear", "punchScale": 0.3, "duration": 0.1,
              "streakTextPrefix": "x", "streakTextSuffix": " score"},
    "popup": {"durationAnim": 0.3},
    "txtScoreEffect": {"durationFirst": 0.6, "startingScale": 4, "scaleEase": "OutCubic", "yDeltaPos": 50,
                       "moveEase": "InBack", "delay": 1, "durationSecond": 0.8, "colorIsNotStreak": "#ffffffff",
                       "colorIsStreak": "#ffe066ff"},
    "starEffect": {"power": 0.3562072, "unitValue": 9.7, "startingDelay": 0.8, "delay": 1, "delayPerUnit": 0.3,
                   "delayTrail": 0.5, "moveYEase": "OutQuad", "offsetPerUnit": [0, 50, 0],
                   "rotateEase": [{"t": 0.0, "v": 0.0}, {"t": 0.35, "v": -0.12}, {"t": 0.7, "v": 0.55},
                                  {"t": 1.0, "v": 1.0}]},
    "rotateEffect": {"startingLocalPos": [0, 200, 0], "scaleAnimDuration": 0.2, "delayToPlayMoveAnim": 0.15,
                     "moveAnimDuration": 0.3, "delayPerUnit": 0.2, "offsetMagnitude": 100, "delayDisableObj": 0.5,
                     "firstMoveEase": "OutSine", "xEase": "OutQuad", "yEase": "InQuad"},
    "bonusInfo": {"deltaPosY": 100, "punchScaleDuration": 0.3, "deltaTimeFadeIn": 0.05, "delayFirstTime": 1,
                  "desScaleValue": 0.2, "delayFadeOut": 0.5, "fadeOutDuration": 0.3,
                  "scaleCurve": [{"t": 0.0, "v": 0.0}, {"t": 0.5, "v": 1.15}, {"t": 0.75, "v": 0.95},
                                 {"t": 1.0, "v": 1.0}]},
    "tutorial": {"waitForNextStep": 2, "startHighscore": 50, "startingDelay": 1.5, "pauseTimeOnMatch": 1,
                 "handTutWaitToDrag": 5, "delayRotateEffectComplete": 1, "boxDelayTime": 1.5, "createTileDur": 0.3,
                 "createTileDelayPerUnit": 0.4, "delayEachAnim": 0.2, "contextScaleDur": 0.3, "timeToLogEvent": 5,
                 "handTipPivot": [0.39, 0.94], "handPicture": art("hand_pointer.svg"),
                 "offsetStep18Board": [0, 190], "offsetStep23Board": [0, -170], "offsetStep26Board": [0, 200],
                 "offsetStep27Board": [0, -190], "offsetStep28Board": [0, -200]},
    "rotateBtn": {"scaleDuration": 0.3, "endScale": 1.2, "offsetYPos": 20, "durationTutRotate": 1,
                  "maxAlphaTutRotate": 0.3,
                  "scaleCurve": [{"t": 0.0, "v": 0.0}, {"t": 0.6, "v": 1.1}, {"t": 1.0, "v": 1.0}],
                  "easeTutRotate": [{"t": 0.0, "v": 0.0}, {"t": 0.5, "v": 1.0}, {"t": 1.0, "v": 0.0}],
                  "sprBGActive": art("rotate_button.svg"), "sprBGDeactive": art("rotate_button_off.svg"),
                  "mask": art("rotate_button_mask.svg"), "amountBadge": art("amount_badge.svg"),
                  "txtActiveColor": "#ffffffff", "txtDeactiveColor": "#d0d4deff",
                  "rotateAnim": {"length": 1.2, "loop": True, "keys": [{"t": 0.0, "rotation": 0},
                                                                       {"t": 1.2, "rotation": -360}]}},
    "buttonRotateAnimConfig": {"maxScaleBtnAnim": 1.6, "timeScaleBtnAnim": 0.5, "minTimePerRotateAmountAnim": 0.2,
                               "maxTimeRotateAnim": 5, "EaseType": "InOutSine"},
    "tutorialOverlay": {"activeColor": "#07051ab8", "panelFadeDur": 0.3, "delayFadeBG": 0.3, "contextScaleDur": 0.3,
                        "btnDelayActive": 2, "offsetXContext": 100, "offsetYContext": 100,
                        "handCurve": [{"t": 0.0, "v": 0.0}, {"t": 0.2, "v": 0.0}, {"t": 0.75, "v": 1.0},
                                      {"t": 1.0, "v": 1.0}],
                        "dragAnim": {"length": 1.2, "loop": True, "keys": [
                            {"t": 0.0, "scale": 1.0, "alpha": 0.0}, {"t": 0.1, "scale": 1.0, "alpha": 1.0},
                            {"t": 0.2, "scale": 0.85, "alpha": 1.0}, {"t": 0.9, "scale": 0.85, "alpha": 1.0},
                            {"t": 1.05, "scale": 1.0, "alpha": 1.0}, {"t": 1.2, "scale": 1.0, "alpha": 0.0}]},
                        "clickAnim": {"length": 0.8, "loop": True, "keys": [
                            {"t": 0.0, "scale": 1.0, "alpha": 1.0}, {"t": 0.25, "scale": 0.8, "alpha": 1.0},
                            {"t": 0.45, "scale": 1.0, "alpha": 1.0}, {"t": 0.8, "scale": 1.0, "alpha": 1.0}]},
                        "textBox": art("tutorial_textbox.svg"), "pointer": art("tutorial_pointer.svg"),
                        "textColour": "#3a2b4fff", "tapToContinue": "Tap to continue"},
    "splash": {"waitingTime": 3, "progressEase": "InQuart"},
}

# ---------------------------------------------------------------- particles

def emitter(texture, **kw):
    base = {"texture": art(texture), "duration": 1.0, "loop": False, "rate": 0, "bursts": [],
            "lifetime": [0.4, 0.8], "speed": [100, 300], "angle": [0, 360], "gravity": 0,
            "size": [24, 0], "colours": ["#ffffffff", "#ffffff00"], "spin": [0, 0], "maxParticles": 64,
            "spawnRadius": 0}
    base.update(kw)
    return base


particles = {
    "streakEffect": emitter("particle_star.svg", loop=True, rate=0, lifetime=[0.6, 1.0], speed=[40, 120],
                            angle=[60, 120], gravity=-60, size=[22, 4], colours=["#ffe066ff", "#ff5a8a00"],
                            spin=[-180, 180], spawnRadius=70, maxParticles=80,
                            rateRule="min(10 * streak - 10, 60) per second"),
    "startStreakEffect": emitter("particle_sparkle.svg", duration=0.5, bursts=[{"time": 0, "count": 14}],
                                 lifetime=[0.35, 0.6], speed=[250, 500], size=[36, 0],
                                 colours=["#fff3b0ff", "#ff9f1c00"]),
    "tileRelease": emitter("particle_dot.svg", duration=0.6, bursts=[{"time": 0, "count": 10}],
                           lifetime=[0.3, 0.55], speed=[180, 420], size=[26, 0], spawnRadius=20,
                           colourFrom="the look's effectColour"),
    "obstacleHit": emitter("particle_dot.svg", duration=0.7, bursts=[{"time": 0, "count": 12}],
                           lifetime=[0.4, 0.7], speed=[150, 380], gravity=-900, size=[20, 6], spin=[-360, 360],
                           colourFrom="the obstacle's effectColour"),
    "tilePutDown": emitter("particle_dot.svg", duration=0.4, bursts=[{"time": 0, "count": 8}],
                           lifetime=[0.25, 0.4], speed=[80, 160], size=[20, 0], colours=["#ffffffaa", "#ffffff00"],
                           spawnRadius=40),
    "scoreExplosion": emitter("particle_sparkle.svg", duration=0.5, bursts=[{"time": 0, "count": 6}],
                              lifetime=[0.25, 0.45], speed=[120, 260], size=[30, 0],
                              colours=["#fff3b0ff", "#ffffff00"]),
    "starTrail": emitter("particle_dot.svg", loop=True, rate=70, lifetime=[0.3, 0.5], speed=[0, 30],
                         size=[30, 4], colours=["#ffe066ff", "#ff9f1c00"], maxParticles=80),
    "starBoxCollect": emitter("particle_star.svg", duration=0.6, bursts=[{"time": 0, "count": 10}],
                              lifetime=[0.35, 0.6], speed=[150, 320], size=[24, 0], spin=[-270, 270],
                              colours=["#ffe066ff", "#ffd23f00"]),
    "newBestExplosion": emitter("particle_star.svg", duration=1.5, bursts=[{"time": 0, "count": 40},
                                                                           {"time": 0.3, "count": 24}],
                                lifetime=[0.8, 1.4], speed=[400, 900], gravity=-700, size=[34, 10],
                                spin=[-360, 360], colours=["#ffe066ff", "#ff6fb500"], maxParticles=80),
    "boxOpenBurst": emitter("particle_sparkle.svg", duration=1.0, bursts=[{"time": 0, "count": 24}],
                            lifetime=[0.5, 0.9], speed=[300, 700], gravity=-500, size=[30, 6],
                            colours=["#fff6a8ff", "#c3a6ff00"]),
    "fxBuyRotate": emitter("particle_sparkle.svg", loop=True, rate=12, lifetime=[0.5, 0.9], speed=[20, 60],
                           size=[28, 0], spawnRadius=160, colours=["#ffffffff", "#8cc8ff00"]),
    # The sparkle when rotations land on a button or the counter: one burst, then it is done.
    "rotateDone": emitter("particle_sparkle.svg", duration=0.6, bursts=[{"time": 0, "count": 14}],
                          lifetime=[0.4, 0.8], speed=[60, 160], size=[26, 0], spawnRadius=40,
                          colours=["#ffffffff", "#8cc8ff00"]),
}

# ---------------------------------------------------------------- ad_network.json

# The local test ad network: its key and ad unit identifiers (test values: configuration, not
# secrets of a real account) and how it behaves. A settings file given to the apps replaces it.
ad_network = {
    "sdkKey": "test-sdk-key",
    "adUnits": [
        {"platform": "Android", "banner": "test-android-banner", "interstitial": "test-android-inter",
         "rewarded": "test-android-rewarded"},
        {"platform": "IPhonePlayer", "banner": "test-ios-banner", "interstitial": "test-ios-inter",
         "rewarded": "test-ios-rewarded"},
    ],
    "editorAdUnits": {"platform": "Editor", "banner": "test-desktop-banner", "interstitial": "test-desktop-inter",
                      "rewarded": "test-desktop-rewarded"},
    "initDelaySeconds": 0.5,
    "fillRate": 1.0,
    "loadDelaySeconds": 2.0,
    "networkName": "Quillory House Ads",
    "errors": {"noFill": "No fill", "notInitialized": "The ad network is not initialised",
               "displayFailed": "Another ad is already showing"},
    "revenuePerImpression": {"banner": 0.0004, "interstitial": 0.012, "rewarded": 0.025},
    "closeButtonDelaySeconds": 5,
    "rewardedVideoSeconds": 10,
    "bannerRefreshSeconds": 30,
    "reward": {"label": "reward", "amount": 1},
}
assert 0 <= ad_network["fillRate"] <= 1

# ---------------------------------------------------------------- write

def main():
    os.makedirs(DATA, exist_ok=True)
    dump("board.json", board)
    dump("pieces.json", pieces)
    dump("difficulties.json", difficulties)
    dump("themes.json", themes)
    dump("starbox.json", starbox)
    dump("popups.json", popups)
    dump("timings.json", timings)
    dump("particles.json", particles)
    dump("ad_network.json", ad_network)
    print("wrote data to %s" % DATA)


if __name__ == "__main__":
    main()
