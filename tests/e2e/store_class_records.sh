#!/usr/bin/env bash
# A saved-data store whose class record names an object inside another
# object's link field (a body inside a fixture, a contact inside an edge) is
# set aside as unreadable, naming the field, and the game starts and saves
# anew: no pointer to a record the reader freed is left for the save to read.
# A value of another class in an object field is no fault: it reads as null.
# Usage: store_class_records.sh <program> <source-dir>
set -euo pipefail
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One store record each: class name, then field name and the record it holds.
records=(
  "physics.dynamics.PhFixture m_body physics.dynamics.PhBody"
  "physics.dynamics.PhBody m_next physics.dynamics.PhBody"
  "physics.dynamics.PhBody m_fixtureList physics.dynamics.PhFixture"
  "physics.dynamics.joints.PhJoint m_bodyA physics.dynamics.PhBody"
  "physics.dynamics.joints.PhJointEdge other physics.dynamics.PhBody"
  "physics.dynamics.contacts.PhContactEdge other physics.dynamics.PhBody"
  "physics.dynamics.contacts.PhContactEdge contact physics.dynamics.contacts.PhContact"
)
for r in "${records[@]}"; do
  read -r cls field inner <<<"$r"
  rm -rf "$work/storage"
  mkdir -p "$work/storage"
  printf 'oy1:acy%d:%sy%d:%scy%d:%sggg' "${#cls}" "$cls" "${#field}" "$field" "${#inner}" "$inner" \
    >"$work/storage/save.sol"
  status=0
  timeout 120 "$exe" --headless --frames 30 --storage "$work/storage" >"$work/out" 2>&1 </dev/null || status=$?
  [ "$status" -eq 0 ] || { echo "$cls.$field: exit status $status"; tail -20 "$work/out"; exit 1; }
  short="${cls##*.}.$field"
  grep -q -F "is unreadable: $short is read-only by name" "$work/out" ||
    { echo "$short: the store was not refused naming the field"; grep -i "store" "$work/out"; exit 1; }
  [ -f "$work/storage/save.sol.corrupt" ] || { echo "$short: the unreadable store was not kept aside"; exit 1; }
  [ -f "$work/storage/save.sol" ] || { echo "$short: the game did not save anew"; exit 1; }
done

# A record whose object field holds a value of another class (a text where an
# actor goes) reads, the field null: the store is kept, not set aside.
cls=com.brevant.models.actor.Collision
rm -rf "$work/storage"
mkdir -p "$work/storage"
printf 'oy1:acy%d:%sy9:thisActory4:textgg' "${#cls}" "$cls" >"$work/storage/save.sol"
status=0
timeout 120 "$exe" --headless --frames 30 --storage "$work/storage" >"$work/out" 2>&1 </dev/null || status=$?
[ "$status" -eq 0 ] || { echo "Collision.thisActor: exit status $status"; tail -20 "$work/out"; exit 1; }
if grep -q -F "is unreadable" "$work/out" || [ -e "$work/storage/save.sol.corrupt" ]; then
  echo "Collision.thisActor: a text in an object field set the store aside"; grep -i "store" "$work/out"; exit 1
fi
echo "class records in stores: ok"
