# Sourced by the tools that play one showcase scene alone.
#
# showcase_content NAME DIR: makes DIR a content folder that plays tools/showcase/NAME.json alone:
# links to every part of content/ but the scenes, and a scenes/ folder holding that scene and a
# build list naming it.
showcase_content() {
  local name=$1 dir=$2 part
  mkdir -p "$dir/scenes"
  for part in content/*; do
    [ "$(basename "$part")" = scenes ] || ln -s "$PWD/$part" "$dir/"
  done
  cp "tools/showcase/$name.json" "$dir/scenes/"
  printf '{ "scenes": ["%s"] }\n' "$name" >"$dir/scenes/BuildList.json"
}
