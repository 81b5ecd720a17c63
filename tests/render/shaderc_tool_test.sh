#!/usr/bin/env bash
# The effect compiler from the outside: the shipped sources compile with and
# without OpenGL to the same bytes; a missing name, a syntax fault or a pass
# that does not link stop it without leaving a file.
# Usage: shaderc_tool_test.sh SHADERC SOURCE_DIR
set -euo pipefail
shaderc=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0  # GL drivers leak on purpose

"$shaderc" --out "$work/gl/Shaders.bc" "$sources"/*.fxt 2> "$work/gl.err" || fail "shipped sources: $(cat "$work/gl.err")"
SDL_VIDEODRIVER=none-such "$shaderc" --out "$work/nogl/Shaders.bc" "$sources"/*.fxt 2> "$work/nogl.err" \
  || fail "without OpenGL: $(cat "$work/nogl.err")"
grep -q "syntax only" "$work/nogl.err" || fail "no warning without OpenGL"
cmp "$work/gl/Shaders.bc" "$work/nogl/Shaders.bc" || fail "the file depends on OpenGL being there"

broken() {  # name, then a sed script applied to a copy of the sources
  rm -rf "$work/src" && cp -r "$sources" "$work/src"
  sed -i "$2" "$work/src"/*.fxt
  if "$shaderc" --out "$work/$1.bc" "$work/src"/*.fxt 2> "$work/$1.err"; then fail "$1 compiled"; fi
  [ ! -e "$work/$1.bc" ] || fail "$1 left a file"
  [ -s "$work/$1.err" ] || fail "$1 said nothing"
}

broken missing-technique 's/^technique UISignedEdgeOutline$/technique UISignedEdgeOutlined/'
grep -q '"UISignedEdgeOutline" is missing' "$work/missing-technique.err" || fail "missing technique not named"
broken retyped-parameter 's/^param gDesat float = 0$/param gDesat vector = 0 0 0 0/'
grep -q '"gDesat"' "$work/retyped-parameter.err" || fail "retyped parameter not named"
broken unbalanced 's/^void main() { oColour = vColour; }$/void main() { oColour = vColour; /'
if ! grep -q "syntax only" "$work/gl.err"; then
  broken no-link 's/^void main() { oColour = vColour; }$/void main() { oColour = vColour * notDeclared; }/'
  grep -q "does not build" "$work/no-link.err" || fail "link failure not reported"
fi
echo "shaderc tool: ok"
