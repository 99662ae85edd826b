#!/bin/sh
# Commands whose input file the system will not open (in a folder that does not exist, or
# one the user may not read) exit 1 with a message that names the file and the system's
# reason on one line: the model text of check, run and document, the run data files of
# compare and table, an imported sheet, a save list, a sensitivity control file, a payoff
# and a sample file. Before, each said only that the file could not be opened.
# usage: cli_open_failure_test.sh PELGOR_CLI MODELS_FOLDER
cli=$1
models=$2
. "$(dirname "$0")/cli_session.sh"
cd "$work" || exit 1
cp "$models/population.mdl" "$models/sens_growth.mdl" .
printf 'Stock\n' >keep.lst
printf '3,G\ngrowth rate=VECTOR(0,0.2,0.1)\n' >grid.ysc
printf '400,A\n' >all.ysc
printf 'Stock/1\n' >pay.ypd
printf 'Time,0,1\npop,1,2\n' >sheet.csv
printf 'growth rate\n0.1\n0.2\n' >samples.tab
"$cli" run population.mdl --run base >/dev/null 2>&1 || fail "0 the base run is not made"

# refused NAME FILE REASON COMMAND...: COMMAND (pelgor-cli, maybe run as another user)
# exits 1 and names FILE (as given or made whole) with REASON on the line that names it.
refused() {
    name=$1 file=$2 said=$3 before=$failures
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    got=$?
    [ "$got" -eq 1 ] || fail "$name: exit $got, expected 1"
    grep -F "$file" "$work/err" "$work/out" | grep -qF "$said" ||
        { fail "$name: $file is not named with \"$said\""; cat "$work/err"; }
    [ "$failures" -eq "$before" ] && echo "ok   $name"
}

# each row once for a file in a missing folder, and, where the user cannot read what the
# owner may (not as root, who reads every file, unless it can run a row as nobody), once
# for a file without read permission
rows() {
    kind=$1 reason=$2 as=$3 mode=$4
    # a model in a missing folder is named before it is opened
    if [ "$kind" = missing ]; then d=nofolder/ model_reason="does not exist"; else d=locked_ model_reason=$reason; fi
    # the locked copies, and a folder, are closed to the user the rows run as
    if [ "$kind" = locked ]; then
        cp population.mdl "${d}model.mdl"; cp base.ydfx "${d}run.ydfx"; cp sheet.csv "${d}sheet.csv"
        cp keep.lst "${d}keep.lst"; cp grid.ysc "${d}grid.ysc"; cp pay.ypd "${d}pay.ypd"
        cp samples.tab "${d}samples.tab"
        mkdir -p locked_folder && cp population.mdl locked_folder/model.mdl
        chmod "$mode" locked_*
    fi
    printf '0,F,1,%ssamples.tab\n' "$d" >"${kind}_samples.ysc"
    chmod a+r "${kind}_samples.ysc"
    refused "1 $kind check, model text" "${d}model.mdl" "$model_reason" $as "$cli" check "${d}model.mdl"
    refused "2 $kind run, model text" "${d}model.mdl" "$model_reason" $as "$cli" run "${d}model.mdl" --run "${kind}_model"
    refused "3 $kind document, model text" "${d}model.mdl" "$model_reason" $as "$cli" document "${d}model.mdl" "${kind}_doc.txt"
    refused "4 $kind compare, first run" "${d}run.ydfx" "$reason" $as "$cli" compare "${d}run.ydfx" base.ydfx "${kind}_diff.tab"
    refused "5 $kind compare, second run" "${d}run.ydfx" "$reason" $as "$cli" compare base.ydfx "${d}run.ydfx" "${kind}_diff.tab"
    refused "6 $kind table, run" "${d}run.ydfx" "$reason" $as "$cli" table "${d}run.ydfx" "${kind}_out.tab"
    refused "7 $kind import, sheet" "${d}sheet.csv" "$reason" $as "$cli" import "${d}sheet.csv" --run "${kind}_sheet"
    refused "8 $kind run, save list" "${d}keep.lst" "$reason" $as "$cli" run sens_growth.mdl --save-list "${d}keep.lst" --run "${kind}_kept"
    refused "9 $kind sensitivity, control file" "${d}grid.ysc" "$reason" $as "$cli" sensitivity sens_growth.mdl \
        "${d}grid.ysc" --save-list keep.lst --run "${kind}_grid"
    refused "10 $kind sensitivity, payoff" "${d}pay.ypd" "$reason" $as "$cli" sensitivity sens_growth.mdl all.ysc \
        --save-list keep.lst --payoff "${d}pay.ypd" --run "${kind}_paid"
    refused "11 $kind sensitivity, sample file" "${d}samples.tab" "$reason" $as "$cli" sensitivity sens_growth.mdl \
        "${kind}_samples.ysc" --save-list keep.lst --run "${kind}_sampled"
    # a model in a folder the user may not enter cannot even be looked at
    [ "$kind" = locked ] && refused "12 $kind run, model in a closed folder" locked_folder/model.mdl "$reason" \
        $as "$cli" run locked_folder/model.mdl --run "${kind}_folder"
    chmod -R u+rwX . 2>/dev/null
}

# the commands are run through "env" so that a row may put a user change in front
rows missing "No such file or directory" env
if [ "$(id -u)" -ne 0 ]; then
    rows locked "Permission denied" env 000
elif command -v setpriv >/dev/null 2>&1 && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    # nobody writes its outputs and settings here too
    chmod 777 "$work" "$PELGORHOME" "$PELGORERROR"
    chmod a+r ./*.mdl ./*.ydfx ./*.lst ./*.ysc ./*.ypd ./*.csv ./*.tab
    # in a private temporary folder nobody reaches no file at all, and every row would be
    # refused for the folder, not for the file it names
    if setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$work/population.mdl"; then
        rows locked "Permission denied" "setpriv --reuid=65534 --regid=65534 --clear-groups env" 700
    else
        echo "skip: nobody cannot reach the work folder $work"
    fi
else
    echo "skip: no user here that cannot read a file"
fi
[ "$failures" -eq 0 ] || exit 1
