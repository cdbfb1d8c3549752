# Golden read transcript terminal: HEXL-5.0, hardware word 00000000.
serial=1234567
version=HEXL-5.0;
hardware=00000000
protection=0
lockmask=00000000
zqc=read_full.zqc
