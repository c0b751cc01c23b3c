#!/usr/bin/env python3
"""Writes strings.txt, the window texts looked up by numeric ID and
language, and core/text_ids.hpp, the names of those IDs for the code.

Each row is one text in both languages: its name, its ID, the Russian text
and the English text (None where the window shows the Russian text in
either language). "&" marks the access key.

    python3 resources/make_strings.py           write both files
    python3 resources/make_strings.py --check   exit 1 if a written file is stale
"""

import os
import sys

from generated import write_or_check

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
    # The two menu items the window starts with before any change of language.
    ("ExitAtStart", 131, "&Выход", None),
    ("IndexAtStart", 132, "&Индекс...", None),
    ("Russian", 133, "&Русский", None),
    ("English", 134, "&English", None),
    ("Colours3", 135, "&3", None),
    ("Colours4", 136, "&4", None),
    ("Colours5", 137, "&5", None),
    ("Colours6", 138, "&6", None),
    ("Colours7", 139, "&7", None),
    ("RecordsNotice", 140, "Эта функция ещё разрабатывается! Обратитесь к автору.", None),
    # What screen readers call the controls that show no text of their own.
    ("PlayfieldName", 141, "Игровое поле", "Playfield"),
    ("PreviewName", 142, "Следующая фигура", "Next piece"),
    ("ScoreName", 143, "Очки", "Score"),
    # The About window, the same in either language.
    ("AboutTitle", 144, "Stakari v1.0", None),
    ("AboutMail", 145, "E-mail: ", None),
    ("AboutWeb", 146, "Web: ", None),
    ("AboutFoundErrors", 147, "Если Вы найдете ошибки", None),
    ("AboutWriteTo", 148, "пишите на", None),
    # What a screen reader says of the game and reads of the well: the colour
    # names in the order of the colour codes 9..15, then the phrases ("%1" is
    # filled in).
    ("ColourBlue", 149, "синий", "blue"),
    ("ColourGreen", 150, "зелёный", "green"),
    ("ColourCyan", 151, "голубой", "cyan"),
    ("ColourRed", 152, "красный", "red"),
    ("ColourMagenta", 153, "фиолетовый", "magenta"),
    ("ColourYellow", 154, "жёлтый", "yellow"),
    ("ColourWhite", 155, "белый", "white"),
    ("EmptyCell", 156, "пусто", "empty"),
    ("GameStarted", 157, "Игра началась", "Game started"),
    ("GameStopped", 158, "Игра остановлена", "Game stopped"),
    ("ColumnSpoken", 159, "столбец %1", "column %1"),
    ("NextSpoken", 160, "следующая: %1", "next: %1"),
    ("ScoreSpoken", 161, "очки %1", "score %1"),
    # Where the piece will land: the row counted from the bottom and what
    # lies under it there; the heights of the six columns.
    ("LandingSpoken", 162, "ряд %1, %2", "row %1, %2"),
    ("FloorSpoken", 163, "дно", "floor"),
    ("HeightsSpoken", 164, "высоты %1", "heights %1"),
    # A clearing pass after the first of a chain.
    ("ChainSpoken", 165, "цепочка %1", "chain %1"),
    # The pace of the fall, for a player who listens to a screen reader.
    ("PaceMenu", 166, "&Темп", "Pac&e"),
    ("PaceNormal", 167, "&Обычный", "&Normal"),
    ("PaceHalf", 168, "В &2 раза медленнее", "&Half speed"),
    ("PaceQuarter", 169, "В &4 раза медленнее", "&Quarter speed"),
    # A row of the well as the screen reader's review reads it: its number
    # from the bottom, then its blocks ("1 blue, 4 red") or "empty".
    ("ReviewRow", 175, "Ряд %1: %2", "Row %1: %2"),
]

HERE = os.path.dirname(os.path.abspath(__file__))


def strings_txt():
    ids = [text_id for _, text_id, _, _ in TEXTS]
    assert len(set(ids)) == len(ids), "an ID used twice"
    out = ["# ID<TAB>Russian<TAB>English, UTF-8; lines starting with # are skipped"]
    for _, text_id, ru, en in sorted(TEXTS, key=lambda row: row[1]):
        assert "\t" not in ru + (en or "") and "\n" not in ru + (en or "")
        out.append(f"{text_id}\t{ru}\t{en if en is not None else ru}")
    return "\n".join(out) + "\n"


def shortened(text, most=24):
    """A text as a comment shows it: a long one cut short, to keep its line in the house width."""
    return text if len(text) <= most else text[:most].rstrip() + "..."


def text_ids_hpp():
    out = [
        "#pragma once",
        "// The IDs of the window's texts in resources/strings.txt, each in both",
        "// languages.",
        "// Written by resources/make_strings.py; edit that, not this.",
        "",
        "namespace core {",
        "",
        "enum TextId : int {",
    ]
    entries = [(f"    kText{name} = {text_id},", shortened(ru if en is None else en))
               for name, text_id, ru, en in TEXTS]
    width = max(len(entry) for entry, _ in entries)
    out += [f"{entry:<{width}}  // {shown}".rstrip() for entry, shown in entries]
    out += ["};", "", "}  // namespace core", ""]
    return "\n".join(out)


def main(argv):
    return write_or_check([
        (os.path.join(HERE, "strings.txt"), strings_txt().encode("utf-8")),
        (os.path.join(HERE, "..", "core", "text_ids.hpp"), text_ids_hpp().encode("utf-8")),
    ], argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
