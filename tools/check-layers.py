#!/usr/bin/env python3
"""Holds the tree to its layers: arrows point down only (apps -> scenes -> game -> engine), the game's
folders form the graph game/CMakeLists.txt declares (no cycle), and no file includes a header from a folder
its own folder does not depend on. game/ never includes a backend (gles, SDL, OpenAL). Exits 1 with every
violation listed; run by the tests (ctest) and by CI."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+[<"]([^">]+)[">]', re.M)


def game_graph():
    text = (ROOT / "game" / "CMakeLists.txt").read_text()
    graph = {}
    for name, folder, deps in re.findall(r"qr_game_module\(\s*qr_game_(\w+)\s+(\w+)\s*\n?\s*DEPS([^)]*)\)", text):
        graph[folder] = {d[len("qr_game_"):] for d in deps.split() if d.startswith("qr_game_")}
    return graph


def find_cycle(graph):
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in graph.get(node, ()):
            if state.get(nxt) == "open":
                return path + [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in graph:
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def closure(graph, node):
    seen, todo = set(), [node]
    while todo:
        for nxt in graph.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def main():
    problems = []
    graph = game_graph()
    if not graph:
        problems.append("game/CMakeLists.txt: no qr_game_module found")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("game libraries form a cycle: " + " -> ".join(cycle))
    folders = {p.name for p in (ROOT / "game").iterdir() if p.is_dir()}
    for folder in sorted(folders - set(graph)):
        problems.append(f"game/{folder}: has no library in game/CMakeLists.txt")

    backends = ("engine/render/gles/", "SDL", "AL/", "engine/audio/openal/")
    for path in sorted(ROOT.glob("*/**/*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(ROOT)
        layer = rel.parts[0]
        for header in INCLUDE.findall(path.read_text(errors="replace")):
            target = header.split("/")[0]
            where = f"{rel}: includes {header}"
            if layer == "engine" and target in ("game", "scenes", "apps", "server"):
                problems.append(where + " (the engine knows nothing of the game)")
            elif layer == "game":
                if target in ("scenes", "apps", "server"):
                    problems.append(where + " (game/ is below scenes/ and apps/)")
                elif header.startswith(backends):
                    problems.append(where + " (game/ reaches backends only through the engine)")
                elif target == "game" and len(rel.parts) > 2:
                    own, other = rel.parts[1], header.split("/")[1]
                    if other != own and other not in closure(graph, own):
                        problems.append(where + f" (game/{own} does not depend on game/{other})")
            elif layer == "scenes" and target == "apps":
                problems.append(where + " (scenes/ are below apps/)")
            elif layer == "server" and target in ("game", "scenes", "apps"):
                problems.append(where + " (the server shares only engine-level code with the game)")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    print("layers: " + ", ".join(f"{k} <- {sorted(v)}" for k, v in sorted(graph.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
