"""The Python code shown in docs/python.md and in the README's Python
section runs: each page's ```python blocks, in order, in one namespace,
in a copy of examples/ (a block right after `<!-- not run: REASON -->`
is shown only)."""
import os
import re
import shutil

import pytest

BLOCK = re.compile(r"^```python\n(.*?)^```", re.S | re.M)


def python_blocks(text):
    """The code of each ```python block not marked as not run."""
    blocks = []
    for match in BLOCK.finditer(text):
        before = text[:match.start()].rstrip("\n").rsplit("\n", 1)[-1]
        if not before.strip().startswith("<!-- not run:"):
            blocks.append(match.group(1))
    return blocks


@pytest.mark.parametrize("page,least", [("docs/python.md", 4), ("README.md", 1)])
def test_python_blocks_run(source_dir, examples, tmp_path, monkeypatch, page, least):
    text = (source_dir / page).read_text(encoding="utf-8")
    if page == "README.md":
        text = text[text.index("## Python"):]
        text = text[:text.index("\n## ", 1)]
    blocks = python_blocks(text)
    assert len(blocks) >= least
    work = tmp_path / "examples"
    shutil.copytree(examples, work)
    monkeypatch.chdir(work)
    namespace = {"__name__": "docs"}
    for code in blocks:
        exec(compile(code, f"{page} block", "exec"), namespace)


def test_examples_named_exist(source_dir):
    text = (source_dir / "docs/python.md").read_text(encoding="utf-8")
    for name in set(re.findall(r"examples/(python_\w+\.py)", text)):
        assert os.path.exists(source_dir / "examples" / name), name
