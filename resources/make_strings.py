#!/usr/bin/env python3
"""Writes strings.txt, the window texts looked up by numeric ID.

Each row is one text in both languages: the Russian ID n, the Russian text
and the English text, which lives at n + 30. "&" marks the access key.
Run from anywhere: python3 resources/make_strings.py
"""

import os

ENGLISH_OFFSET = 30

TEXTS = [
    (101, "&Игра", "&Game"),
    (102, "&Опции", "&Options"),
    (103, "&Хэлп!", "&Help"),
    (104, "&Старт", "&Start"),
    (105, "&Стоп", "&Stop"),
    (106, "&Пауза", "&Pause"),
    (107, "&Всем пока!", "E&xit"),
    (108, "&Кол-во цветов", "&Colors"),
    (109, "Ка&ртинка", "&Picture"),
    (110, "&Индекс", "&Index..."),
    (111, "&О программе...", "&About..."),
    (112, "&5 (Легко!)", "&5 (Easy)"),
    (113, "&6 (Уже что-то)", "&6 (Norm)"),
    (114, "&7 (Сложновато)", "&7 (Hard)"),
    (115, "&По выбору", "&Custom"),
    (116, "&Нету", "&None"),
    (117, "По &цветам", "to &Colors"),
    (118, "&Стрела", "&Arrow"),
    (119, "&Буби", "&Romb"),
    (120, "&Черви", "&Heart"),
    (121, "&Крести", "&Cross"),
    (122, "&Пики", "&Piki"),
    (123, "&Шарик", "&Ball"),
    (124, "&Звезда", "&Star"),
    (125, "&Треугольник", "&Treug"),
    (126, "Очки:", "Score:"),
    (127, "Скорость:", "Speed:"),
    (128, "&Рекорды", "&Records"),
    (129, "Вот и приплыли!", "Game Over!"),
    (130, "&Язык", "&Language"),
]


def main():
    entries = {}
    for ru_id, ru, en in TEXTS:
        entries[ru_id] = ru
        entries[ru_id + ENGLISH_OFFSET] = en
    assert sorted(entries) == list(range(101, 161))
    out = ["# ID<TAB>text, UTF-8; lines starting with # are skipped"]
    out += [f"{i}\t{entries[i]}" for i in sorted(entries)]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "strings.txt")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
