#!/bin/sh
# The mailbox, a mail's details (the newest seed mail, reached by a tap on its row) and the folder screen
# drawn by the built client against a stand-in on loopback holding the seed player's mails of every kind.
# Each script expects its panel and a key text, and each picture must be a PNG far from blank.
# Usage: run_client_mail_shots.sh CLIENT STANDIN SCRIPTS_DIR SCRATCH_DIR
set -u
client=$1
standin=$2
scripts=$3
scratch=$4
key=standin-1001

. "$(dirname "$0")/standin_process.sh"
. "$(dirname "$0")/client_shots.sh"
mkdir -p "$scratch"
start_standin "$standin" "$scratch"

# The folder screen first: the details' shot reads the newest mail, which the world keeps.
client_shot mailMenu --open mailMenu
client_shot mailList --open mailList
client_shot mailDetails --open mailList
echo "the mail screens were drawn against the stand-in on port $port"
