# The terminal scripts/run starts: a current firmware with the two SIM cards,
# CAN, RS-485 and the other options of the read's richest terminal, holding
# the full seed, so that the tool reads it (F5), writes it (Ctrl+Enter) and
# reads it back.
serial=1234567
version=JUNT-12.84;
hardware=E0004C5F
protection=0
zqc=profiles/read_full.zqc
