#!/usr/bin/env python3
"""Writes strings.txt, the window texts looked up by numeric ID, and
core/text_ids.hpp, the names of those IDs for the code.

Each row is one text in both languages: its name, the Russian ID n, the
Russian text and the English text, which lives at n + 30. "&" marks the
access key.

    python3 resources/make_strings.py           write both files
    python3 resources/make_strings.py --check   exit 1 if a written file is stale
"""

import os
import sys

from generated import write_or_check

ENGLISH_OFFSET = 30

TEXTS = [
    ("GameMenu", 101, "&Игра", "&Game"),
    ("OptionsMenu", 102, "&Опции", "&Options"),
    ("HelpMenu", 103, "&Хэлп!", "&Help"),
    ("Start", 104, "&Старт", "&Start"),
    ("Stop", 105, "&Стоп", "&Stop"),
    ("Pause", 106, "&Пауза", "&Pause"),
    ("Exit", 107, "&Всем пока!", "E&xit"),
    ("ColoursMenu", 108, "&Кол-во цветов", "&Colors"),
    ("PictureMenu", 109, "Ка&ртинка", "&Picture"),
    ("Index", 110, "&Индекс", "&Index..."),
    ("About", 111, "&О программе...", "&About..."),
    ("Easy", 112, "&5 (Легко!)", "&5 (Easy)"),
    ("Normal", 113, "&6 (Уже что-то)", "&6 (Norm)"),
    ("Hard", 114, "&7 (Сложновато)", "&7 (Hard)"),
    ("CustomColours", 115, "&По выбору", "&Custom"),
    ("PictureNone", 116, "&Нету", "&None"),
    ("PictureColours", 117, "По &цветам", "to &Colors"),
    ("PictureArrow", 118, "&Стрела", "&Arrow"),
    ("PictureDiamond", 119, "&Буби", "&Romb"),
    ("PictureHeart", 120, "&Черви", "&Heart"),
    ("PictureClub", 121, "&Крести", "&Cross"),
    ("PictureSpade", 122, "&Пики", "&Piki"),
    ("PictureBall", 123, "&Шарик", "&Ball"),
    ("PictureStar", 124, "&Звезда", "&Star"),
    ("PictureTriangle", 125, "&Треугольник", "&Treug"),
    ("Score", 126, "Очки:", "Score:"),
    ("Speed", 127, "Скорость:", "Speed:"),
    ("Records", 128, "&Рекорды", "&Records"),
    ("GameOver", 129, "Вот и приплыли!", "Game Over!"),
    ("LanguageMenu", 130, "&Язык", "&Language"),
]

HERE = os.path.dirname(os.path.abspath(__file__))


def strings_txt():
    entries = {}
    for _, ru_id, ru, en in TEXTS:
        entries[ru_id] = ru
        entries[ru_id + ENGLISH_OFFSET] = en
    assert sorted(entries) == list(range(101, 161))
    out = ["# ID<TAB>text, UTF-8; lines starting with # are skipped"]
    out += [f"{i}\t{entries[i]}" for i in sorted(entries)]
    return "\n".join(out) + "\n"


def text_ids_hpp():
    out = [
        "#pragma once",
        "// The IDs of the window's texts in resources/strings.txt: the Russian ID;",
        "// the English text is kEnglishOffset further on.",
        "// Written by resources/make_strings.py; edit that, not this.",
        "",
        "namespace core {",
        "",
        f"constexpr int kEnglishOffset = {ENGLISH_OFFSET};",
        "",
        "enum TextId : int {",
    ]
    entries = [(f"    kText{name} = {ru_id},", en) for name, ru_id, _, en in TEXTS]
    width = max(len(entry) for entry, _ in entries)
    out += [f"{entry:<{width}}  // {en}" for entry, en in entries]
    out += ["};", "", "}  // namespace core", ""]
    return "\n".join(out)


def main(argv):
    return write_or_check([
        (os.path.join(HERE, "strings.txt"), strings_txt().encode("utf-8")),
        (os.path.join(HERE, "..", "core", "text_ids.hpp"), text_ids_hpp().encode("utf-8")),
    ], argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
