# Golden read transcript terminal: HEXL-12.84, hardware word 02000000.
serial=1234567
version=HEXL-12.84;
hardware=02000000
protection=0
lockmask=00000000
zqc=read_full.zqc
