# A new terminal with much fitted: CAN, RS-485, voice, inputs 7-8, second SIM,
# accelerometer, built-in GLONASS, Wi-Fi, SD card, Bluetooth, cameras, SSL.
serial=1234567
version=HEXL-12.84;
hardware=E0000C7F
protection=0
# Its board identity, as a terminal from firmware 9.70 (IMEI) and 10.32
# (loader) on answers it.
imei=356938035643809
loader=ZDBL-2.07
